/*
 * Checks shop items and their views. A TShopItem names its currency by code and counts as empty
 * until any field other than Scale is set. TShopItems hands each added item back by reference and
 * keeps it at a fixed address, throwing std::out_of_range for indices outside 0..Count()-1.
 * TShopItemsViews forwards each view call to every added component that implements IShopItemsView,
 * in the order the components were added.
 */
#include "engine/offers/ShopItems.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace ortelan {
namespace {

TEST(ShopItem, CurrencyNames) {
    TShopItem item;
    EXPECT_EQ(item.CurrencyName(), u"");
    const std::pair<TCurrencyKind, std::u16string_view> kinds[] = {
        {TCurrencyKind::ckNONE, u""},
        {TCurrencyKind::ckEUR, u"EUR"},
        {TCurrencyKind::ckUSD, u"USD"},
        {TCurrencyKind::ckRUB, u"RUB"},
    };
    for (const auto& [kind, code] : kinds) {
        item.CurrencyKind = kind;
        EXPECT_EQ(item.CurrencyName(), code);
    }
}

TEST(ShopItem, IsEmptyIgnoresOnlyTheScale) {
    TShopItems items;
    TShopItem& item = items.Add();
    EXPECT_TRUE(item.IsEmpty());
    // Scale alone leaves the item empty, while availability or a discount as small as raw 1 does
    // not.
    item.Scale = u"1:43";
    EXPECT_TRUE(item.IsEmpty());
    item.IsAvailable = true;
    EXPECT_FALSE(item.IsEmpty());
    item.IsAvailable = false;
    item.Discount = TCurrency::FromRaw(1);
    EXPECT_FALSE(item.IsEmpty());
}

TEST(ShopItems, ContainNotAvailable) {
    TShopItems items;
    EXPECT_FALSE(items.ContainNotAvailable());
    items.Add().IsAvailable = true;
    items.Add().IsAvailable = true;
    EXPECT_FALSE(items.ContainNotAvailable());
    TShopItems firstMissing;
    firstMissing.Add().IsAvailable = false;
    firstMissing.Add().IsAvailable = true;
    EXPECT_TRUE(firstMissing.ContainNotAvailable());
}

TEST(ShopItems, ItemsKeepTheirAddressAndIndexErrorsThrow) {
    TShopItems items;
    TShopItem& first = items.Add();
    first.Name = u"first";
    for (int i = 0; i < 100; ++i) {
        // Adding 100 more items must not move the first, so the reference taken before still has
        // to be item 0.
        items.Add();
    }
    EXPECT_EQ(&items.Items(0), &first);
    // With 101 items the last index is 100, so 101 is the first index out of range.
    EXPECT_THROW(items.Items(101), std::out_of_range);
    EXPECT_THROW(items.Items(-1), std::out_of_range);
    items.Clear();
    EXPECT_EQ(items.Count(), 0);
}

struct TRecordingView : TComponent, IShopItemsView {
    TRecordingView(std::vector<std::string>& log, std::string name)
        : Log(log), Name(std::move(name)) {}
    void AppendItemToView(const TShopItem&) override { Log.push_back(Name + ".append"); }
    void ClearView() override { Log.push_back(Name + ".clear"); }
    void LockViewUpdate() override { Log.push_back(Name + ".lock"); }
    void UnlockViewUpdate() override { Log.push_back(Name + ".unlock"); }
    std::vector<std::string>& Log;
    std::string Name;
};

TEST(ShopItemsViews, FanOutSkipsElementsWithoutTheInterface) {
    std::vector<std::string> log;
    TComponent notAView;
    TRecordingView a(log, "a");
    TRecordingView b(log, "b");
    TShopItemsViews views;
    // A bare TComponent lacks IShopItemsView, so the fan-out must pass over it without failing.
    views.Add(&notAView);
    views.Add(&a);
    views.Add(&b);
    const TShopItem item;
    views.LockViewUpdate();
    views.AppendItemToView(item);
    views.UnlockViewUpdate();
    // Each call reaches all views before the next call starts, so the log is grouped by call
    // rather than by view.
    EXPECT_EQ(log, (std::vector<std::string>{"a.lock", "b.lock", "a.append", "b.append", "a.unlock",
                                             "b.unlock"}));
}

} // namespace
} // namespace ortelan
