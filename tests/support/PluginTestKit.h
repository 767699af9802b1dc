#pragma once
// Running a shop plugin over fixture pages with the real page parsers, and comparing every field
// of the offers it yields.

#include "engine/offers/ShopItems.h"
#include "engine/plugin/Plugin.h"
#include "util/StringList.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace ortelan {
// Readable offers in test failures.
void PrintTo(const TShopItem& item, std::ostream* out);
} // namespace ortelan

namespace ortelan::test {

// The bytes of tests/fixtures/<shop>/<file>.
std::string FixtureBytes(std::string_view shop, std::string_view file);
std::string FixturePath(std::string_view shop, std::string_view file);
// The fixture as page loading hands it to the parsers.
TStringList FixtureLines(std::string_view shop, std::string_view file);

// One pass of the real parsers; the content pass yields every item, not-available ones too.
std::vector<TShopItem> ParseContent(TPlugin& plugin, const TStringList& lines);
TStringList ParsePageList(TPlugin& plugin, const TStringList& lines);

// An offer as a test expects it; amounts in the program's number format ("12.5").
struct TExpectedItem {
    std::u16string ShopNumber;
    std::u16string Name;
    std::u16string ProducerName;
    std::u16string Scale;
    std::string Price;
    std::string Discount;
    std::u16string URL;
    bool IsAvailable = true;
};

// Every field of every item, with the shop's fields (currency, shop name and address) taken from
// the plugin; a mismatch names the item and the field.
void ExpectItems(const std::vector<TShopItem>& actual, const std::vector<TExpectedItem>& expected,
                 const TPlugin& plugin);

} // namespace ortelan::test
