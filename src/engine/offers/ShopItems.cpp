/*
 * Implements the offer list, the currency-name lookup and the fan-out of view calls. Currency
 * names are looked up by the enum's numeric value. Indexed access on both lists is bounds-checked
 * and throws std::out_of_range with the index and the count. The view list passes each call to
 * those elements that implement IShopItemsView, in the order they were added.
 */
#include "engine/offers/ShopItems.h"

#include <array>
#include <stdexcept>

namespace ortelan {

namespace {

struct TCurrencyKindNames {
    std::string_view Enum;
    std::u16string_view Code;
};

// The rows must follow the enum's declaration order, because NamesOf indexes by the underlying
// value; at() throws for a value outside 0..3.
constexpr std::array<TCurrencyKindNames, 4> CurrencyKinds{{
    {"ckNONE", u""},
    {"ckEUR", u"EUR"},
    {"ckUSD", u"USD"},
    {"ckRUB", u"RUB"},
}};

const TCurrencyKindNames& NamesOf(TCurrencyKind kind) {
    return CurrencyKinds.at(static_cast<std::size_t>(kind));
}

[[noreturn]] void ThrowIndexError(int index, std::size_t count) {
    // Example: index 5 with 3 items gives "List index out of bounds (5), count 3".
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + "), count " +
                            std::to_string(count));
}

} // namespace

std::string_view CurrencyKindName(TCurrencyKind kind) {
    return NamesOf(kind).Enum;
}

std::u16string TShopItem::GetCurrencyKindAsString(TCurrencyKind kind) {
    return std::u16string(NamesOf(kind).Code);
}

bool TShopItem::IsEmpty() const {
    return Name.empty() && ShopNumber.empty() && URL.empty() && ShopName.empty() &&
           ShopURL.empty() && ProducerName.empty() && Price == TCurrency{} &&
           Discount == TCurrency{} && CurrencyKind == TCurrencyKind::ckNONE && !IsAvailable;
}

TShopItem& TShopItems::Add() {
    return *FList.emplace_back(std::make_unique<TShopItem>());
}

void TShopItems::Delete(int index) {
    (void)Items(index);
    FList.erase(FList.begin() + index);
}

TShopItem& TShopItems::Items(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= FList.size()) {
        ThrowIndexError(index, FList.size());
    }
    return *FList[static_cast<std::size_t>(index)];
}

const TShopItem& TShopItems::Items(int index) const {
    // The const overload reuses the checked lookup; the non-const version changes nothing.
    return const_cast<TShopItems*>(this)->Items(index);
}

bool TShopItems::ContainNotAvailable() const {
    // Returns at the first unavailable offer found from the end; an empty list gives false.
    for (auto item = FList.rbegin(); item != FList.rend(); ++item) {
        if (!(*item)->IsAvailable) {
            return true;
        }
    }
    return false;
}

TComponent* TShopItemsViews::Items(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= FList.size()) {
        ThrowIndexError(index, FList.size());
    }
    return FList[static_cast<std::size_t>(index)];
}

template <typename Operation> void TShopItemsViews::ForEachView(Operation operation) const {
    for (TComponent* element : FList) {
        // The cast is made on every call, so a component without the view interface is skipped
        // each time.
        if (auto* view = dynamic_cast<IShopItemsView*>(element)) {
            operation(*view);
        }
    }
}

void TShopItemsViews::AppendItemToView(const TShopItem& AItem) const {
    ForEachView([&AItem](IShopItemsView& view) { view.AppendItemToView(AItem); });
}

void TShopItemsViews::LockViewUpdate() const {
    ForEachView([](IShopItemsView& view) { view.LockViewUpdate(); });
}

void TShopItemsViews::UnlockViewUpdate() const {
    ForEachView([](IShopItemsView& view) { view.UnlockViewUpdate(); });
}

} // namespace ortelan
