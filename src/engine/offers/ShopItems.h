#pragma once
// The found-offer model and the result-view contract. The content parser produces shop items
// and the search core hands them to the views, so the model sits in the engine layer, below both.

#include "util/Currency.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ortelan {

enum class TCurrencyKind : std::uint8_t { ckNONE, ckEUR, ckUSD, ckRUB };

std::string_view CurrencyKindName(TCurrencyKind kind); // "ckEUR", as the command-line tool prints

// One offer of one shop.
class TShopItem {
public:
    TCurrency Discount;       // old price minus current price; 0 when the shop shows no old price
    bool IsAvailable = false; // only available offers reach the views
    std::u16string Name;
    TCurrency Price;
    TCurrencyKind CurrencyKind = TCurrencyKind::ckNONE;
    std::u16string ProducerName;
    std::u16string Scale;
    std::u16string ShopName;
    std::u16string ShopURL;
    std::u16string ShopNumber; // the shop's article number
    std::u16string URL;

    // "EUR", "USD", "RUB", or an empty text for no currency.
    static std::u16string GetCurrencyKindAsString(TCurrencyKind kind);
    std::u16string CurrencyName() const { return GetCurrencyKindAsString(CurrencyKind); }

    // Nothing set but, perhaps, the scale.
    bool IsEmpty() const;
};

// The offers of one parsed page, in the order they were added; owns them. Items keep their
// address while the list grows.
class TShopItems {
public:
    TShopItem& Add();
    void Clear() { FList.clear(); }
    void Delete(int index);
    int Count() const { return static_cast<int>(FList.size()); }
    // An index outside 0..Count-1 throws std::out_of_range.
    TShopItem& Items(int index);
    const TShopItem& Items(int index) const;
    // At least one offer is not available; scans from the last item.
    bool ContainNotAvailable() const;

private:
    std::vector<std::unique_ptr<TShopItem>> FList;
};

// Anything a host can own and offer to the search as a possible result view.
class TComponent {
public:
    virtual ~TComponent() = default;
};

// A result view. Per search: ClearView once, then for each parsed page one batch of
// LockViewUpdate, AppendItemToView per offer, UnlockViewUpdate. Batches may nest; only the
// outermost unlock ends one. A view copies what it keeps: items live only until the next page.
class IShopItemsView {
public:
    virtual ~IShopItemsView() = default;
    virtual void AppendItemToView(const TShopItem& AItem) = 0;
    virtual void ClearView() = 0;
    virtual void LockViewUpdate() = 0;
    virtual void UnlockViewUpdate() = 0;
};

// A result view that takes each batch as it arrives, from whichever shop, when shops are searched
// side by side. Before each batch it is told the shop's place in the shop list, so it can show
// the batch where a one-after-another search would have put it. A view without this interface
// gets the batches in that order instead: each shop's batches once every shop above it has
// finished.
class IShopPlacedView {
public:
    virtual ~IShopPlacedView() = default;
    // The offers of the next batch come from the shop at APlace (smaller is higher in the list).
    virtual void SetBatchShopPlace(int APlace) = 0;
};

// Components that are meant to be views, not owned. The fan-out asks each element for the view
// interface on every call and skips one that has none.
class TShopItemsViews {
public:
    void Add(TComponent* AView) { FList.push_back(AView); }
    void Clear() { FList.clear(); }
    int Count() const { return static_cast<int>(FList.size()); }
    TComponent* Items(int index) const;

    void AppendItemToView(const TShopItem& AItem) const;
    void LockViewUpdate() const;
    void UnlockViewUpdate() const;

private:
    template <typename Operation> void ForEachView(Operation operation) const;
    std::vector<TComponent*> FList;
};

} // namespace ortelan
