/*
 * Test helpers that read shop fixture files under ORTELAN_FIXTURES_DIR, run a plugin through the
 * real content and page-list parsers, and check the parsed offers field by field with googletest.
 * FixtureLines builds on FixtureBytes, which builds on FixturePath, and what ParseContent returns
 * is what ExpectItems compares.
 */
#include "support/PluginTestKit.h"

#include "engine/plugin/PageParsers.h"
#include "util/Currency.h"
#include "util/PageText.h"
#include "util/Utf16Text.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>

namespace ortelan {

// This sits in namespace ortelan so googletest finds it by argument-dependent lookup when printing
// a TShopItem. Strings go out as UTF-8, and a not-available item is marked at the end.
void PrintTo(const TShopItem& item, std::ostream* out) {
    *out << "{" << ToUtf8(item.ShopNumber) << " | " << ToUtf8(item.Name) << " | "
         << ToUtf8(item.ProducerName) << " | " << ToUtf8(item.Scale) << " | "
         << CurrencyToFixed4(item.Price) << " " << ToUtf8(item.CurrencyName()) << " (-"
         << CurrencyToFixed4(item.Discount) << ") | " << ToUtf8(item.URL)
         << (item.IsAvailable ? "" : " | not available") << "}";
}

} // namespace ortelan

namespace ortelan::test {

std::string FixturePath(std::string_view shop, std::string_view file) {
    return std::string(ORTELAN_FIXTURES_DIR) + "/" + std::string(shop) + "/" + std::string(file);
}

std::string FixtureBytes(std::string_view shop, std::string_view file) {
    const std::string path = FixturePath(shop, file);
    // Binary mode keeps the bytes as stored, with no line-ending translation.
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        throw std::runtime_error("Cannot read the fixture " + path);
    }
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    return bytes.str();
}

TStringList FixtureLines(std::string_view shop, std::string_view file) {
    return BytesToLines(FixtureBytes(shop, file));
}

std::vector<TShopItem> ParseContent(TPlugin& plugin, const TStringList& lines) {
    TContentParser parser;
    parser.Execute(plugin, lines);
    std::vector<TShopItem> items;
    // Items are copied out because the parser that holds them is destroyed on return.
    for (int i = 0; i < parser.Items().Count(); ++i) {
        items.push_back(parser.Items().Items(i));
    }
    return items;
}

TStringList ParsePageList(TPlugin& plugin, const TStringList& lines) {
    TPageListParser parser;
    parser.Execute(plugin, lines);
    return parser.Items();
}

void ExpectItems(const std::vector<TShopItem>& actual, const std::vector<TExpectedItem>& expected,
                 const TPlugin& plugin) {
    // EXPECT is used rather than ASSERT, so after a count mismatch the common prefix is still
    // compared item by item.
    EXPECT_EQ(actual.size(), expected.size()) << "number of offers";
    for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
        const TShopItem& a = actual[i];
        const TExpectedItem& e = expected[i];
        SCOPED_TRACE("offer " + std::to_string(i) + " " + ToUtf8(e.Name));
        EXPECT_EQ(ToUtf8(a.ShopNumber), ToUtf8(e.ShopNumber)) << "ShopNumber";
        EXPECT_EQ(ToUtf8(a.Name), ToUtf8(e.Name)) << "Name";
        EXPECT_EQ(ToUtf8(a.ProducerName), ToUtf8(e.ProducerName)) << "ProducerName";
        EXPECT_EQ(ToUtf8(a.Scale), ToUtf8(e.Scale)) << "Scale";
        // Amounts are compared as program-formatted text; an empty expected amount stands for "0".
        EXPECT_EQ(ToUtf8(CurrencyToText(a.Price)), e.Price.empty() ? "0" : e.Price) << "Price";
        EXPECT_EQ(ToUtf8(CurrencyToText(a.Discount)), e.Discount.empty() ? "0" : e.Discount)
            << "Discount";
        EXPECT_EQ(ToUtf8(a.URL), ToUtf8(e.URL)) << "URL";
        EXPECT_EQ(a.IsAvailable, e.IsAvailable) << "IsAvailable";
        // Shop-wide fields must equal the plugin's, so every item has to carry the shop's
        // currency, name and address.
        EXPECT_EQ(a.CurrencyKind, plugin.CurrencyKind()) << "CurrencyKind";
        EXPECT_EQ(ToUtf8(a.ShopName), ToUtf8(plugin.ResourceName())) << "ShopName";
        EXPECT_EQ(ToUtf8(a.ShopURL), ToUtf8(plugin.ResourceURL())) << "ShopURL";
    }
}

} // namespace ortelan::test
