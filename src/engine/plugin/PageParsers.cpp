#include "engine/plugin/PageParsers.h"

#include "html/WebHTMLScan.h"
#include "util/Utf16Text.h"

#include <algorithm>
#include <array>
#include <functional>

namespace ortelan {

namespace {

// What a value-table column does to the item of its row.
struct TItemValues {
    TShopItem& Item;
    TCurrency OldPrice;
};

using TColumnAction = void (*)(TItemValues& values, std::u16string&& text);

struct TColumnRule {
    std::u16string_view Name;
    TColumnAction Apply;
};

// The column vocabulary, in the order the names are compared; any other name does nothing.
const std::array<TColumnRule, 8> ColumnRules{{
    {columns::ItemName, [](TItemValues& v, std::u16string&& t) { v.Item.Name = std::move(t); }},
    {columns::ItemPrice,
     [](TItemValues& v, std::u16string&& t) { v.Item.Price = TextToCurrency(t); }},
    {columns::ItemOldPrice,
     [](TItemValues& v, std::u16string&& t) { v.OldPrice = TextToCurrency(t); }},
    {columns::ProducerName,
     [](TItemValues& v, std::u16string&& t) { v.Item.ProducerName = std::move(t); }},
    {columns::ItemScale, [](TItemValues& v, std::u16string&& t) { v.Item.Scale = std::move(t); }},
    {columns::ItemArticle,
     [](TItemValues& v, std::u16string&& t) { v.Item.ShopNumber = std::move(t); }},
    {columns::ItemURL, [](TItemValues& v, std::u16string&& t) { v.Item.URL = std::move(t); }},
    {columns::ItemAvailability,
     [](TItemValues& v, std::u16string&& t) { v.Item.IsAvailable = !SameTextAscii(t, u"N"); }},
}};

const TColumnRule* FindColumnRule(std::u16string_view name) {
    for (const TColumnRule& rule : ColumnRules) {
        if (rule.Name == name) {
            return &rule;
        }
    }
    return nullptr;
}

// Detaches the plugin however Execute is left.
class TDetachGuard {
public:
    explicit TDetachGuard(std::function<void()> detach) : FDetach(std::move(detach)) {}
    ~TDetachGuard() { FDetach(); }
    TDetachGuard(const TDetachGuard&) = delete;
    TDetachGuard& operator=(const TDetachGuard&) = delete;

private:
    std::function<void()> FDetach;
};

} // namespace

TParser::TParser() : FScanner(std::make_unique<TWebHTMLScan>()) {
    // Text reaches the plugins with its references still in it; their text handlers decode it.
    FScanner->SetReplaceSpecialChars(false);
}

TParser::~TParser() = default;

void TParser::DetachPlugin() {
    static_cast<TWebScanEvents&>(*FScanner) = TWebScanEvents{};
}

void TParser::Execute(TPlugin& APlugin, const TStringList& AText) {
    ClearResults();
    AttachPlugin(APlugin);
    const TDetachGuard guard([this] { DetachPlugin(); });
    FScanner->SetHTML(AText);
    FScanner->Parse();
    CollectResults(APlugin);
}

void TPageListParser::AttachPlugin(TPlugin& APlugin) {
    static_cast<TWebScanEvents&>(Scanner()) = APlugin.PageListEvents();
}

void TPageListParser::CollectResults(TPlugin& APlugin) {
    for (int i = 0; i < APlugin.PageCount(); ++i) {
        FItems.Add(APlugin.Pages(i));
    }
}

void TContentParser::AttachPlugin(TPlugin& APlugin) {
    static_cast<TWebScanEvents&>(Scanner()) = APlugin.ContentEvents();
}

void TContentParser::CollectResults(TPlugin& APlugin) {
    const TCurrencyKind currencyKind = APlugin.CurrencyKind();
    const std::u16string shopName = APlugin.ResourceName();
    const std::u16string shopURL = APlugin.ResourceURL();
    std::vector<const TColumnRule*> rules;
    rules.reserve(static_cast<std::size_t>(std::max(APlugin.ColumnCount(), 0)));
    for (int column = 0; column < APlugin.ColumnCount(); ++column) {
        rules.push_back(FindColumnRule(APlugin.GetColumnName(column)));
    }
    for (int row = 0; row < APlugin.RowCount(); ++row) {
        TShopItem& item = FItems.Add();
        item.IsAvailable = true;
        item.CurrencyKind = currencyKind;
        item.ShopName = shopName;
        item.ShopURL = shopURL;
        TItemValues values{item, TCurrency{}};
        for (std::size_t column = 0; column < rules.size(); ++column) {
            if (rules[column] != nullptr) {
                rules[column]->Apply(values, APlugin.GetValue(row, static_cast<int>(column)));
            }
        }
        if (values.OldPrice > TCurrency{} && item.Price > TCurrency{}) {
            item.Discount = values.OldPrice - item.Price;
        }
    }
}

} // namespace ortelan
