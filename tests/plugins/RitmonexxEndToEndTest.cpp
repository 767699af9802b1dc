// Ritmonexx searched through the real search control and page loader, against a stand-in of the
// shop reached under its real address.

#include "plugins/RitmonexxPlugin.h"
#include "support/PluginTestKit.h"
#include "support/SearchHarness.h"
#include "support/StandInShops.h"

#include <gtest/gtest.h>

namespace ortelan::test {
namespace {

// Runs a whole search through the harness over three fixture pages served under the shop's host.
// It then checks the URLs requested, the items shown and how they arrived.
TEST(RitmonexxEndToEnd, SearchReadsEveryResultPage) {
    const std::string host = "www.ritmonexx.ru";
    // This is the percent-encoded catalogue filter that begins every search path, written as it
    // appears in the request.
    const std::string search =
        "/%D0%BA%D0%B0%D1%82%D0%B0%D0%BB%D0%BE%D0%B3::%D0%B2_%D0%BD%D0%B0%D0%BB%D0%B8%D1%87%D0%B8"
        "%D0%B8_on,%D0%BE%D1%82_,%D0%B4%D0%BE_,%D0%BA%D0%B0%D1%82%D0%B5%D0%B3%D0%BE%D1%80%D0%B8%D1"
        "%8F_,%D0%BF%D1%80%D0%BE%D0%B8%D0%B7%D0%B2%D0%BE%D0%B4%D0%B8%D1%82%D0%B5%D0%BB%D1%8C_,%D0"
        "%B2%D0%B8%D0%B4_columns,%D0%BC%D0%B0%D1%81%D1%88%D1%82%D0%B0%D0%B1_all/";
    TStandInShops shops({host});
    // The phrase's own escapes follow the filter; the pager repeats the plain phrase.
    shops.SetPageFromFile(host, search + "porsche+911+%D0%9F%D0%BE%D1%80%D1%88%D0%B5",
                          FixturePath("ritmonexx", "search-page1.html"));
    // Pages two and three are keyed by the exact paths the first page's pager links give, so any
    // difference there would leave them unserved.
    shops.SetPageFromFile(host, search + "porsche+911?page=2",
                          FixturePath("ritmonexx", "search-page2.html"));
    shops.SetPageFromFile(host, search + "porsche+911?page=3",
                          FixturePath("ritmonexx", "search-page3.html"));

    TRitmonexxPlugin plugin;
    TSearchSettings settings;
    // Giving the loader the shops' environment sends the plugin's requests to the registered
    // fixture pages.
    settings.Loader.Environment = shops.Environment();
    TSearchHarness harness({&plugin}, settings);
    // A mixed Latin and Cyrillic phrase checks that spaces become '+' and that the Cyrillic word
    // is escaped in one search URL.
    ASSERT_TRUE(harness.Search(u"porsche 911 Порше"));

    const std::string site = "http://" + host;
    // The first page is loaded before the two pages its pager lists, and no page is requested
    // twice.
    EXPECT_EQ(shops.RequestedURLs(),
              (std::vector<std::string>{
                  site + search + "porsche+911+%D0%9F%D0%BE%D1%80%D1%88%D0%B5",
                  site + search + "porsche+911?page=2", site + search + "porsche+911?page=3"}));
    const std::u16string p = u"http://www.ritmonexx.ru/product_info.php?products_id=";
    // Offers not in stock are not shown.
    ExpectItems(harness.View().Items,
                {
                    {u"430065101", u"Porsche 911 Carrera RS 2.7 1973 белый", u"Minichamps", u"1:43",
                     "3250", "", p + u"1201"},
                    {u"78152", u"Порше 911 GT3 RS (997) зелёный", u"Auto Art", u"1:18", "12690.5",
                     "", p + u"1388"},
                    {u"S4452", u"Porsche 911 Targa 1965 Polizei", u"Spark", u"1:87", "890", "",
                     p + u"1517"},
                    {u"S5822", u"Porsche 911 RSR #92 24 часа Ле-Мана 2017", u"Spark", u"1:43",
                     "4150", "", p + u"1733"},
                    {u"RLG18086", u"Porsche 935 K3 Kremer 1979", u"Exoto", u"1:18", "15400", "",
                     p + u"1911"},
                },
                plugin);
    // Items arrive one page at a time. Page one parses four offers with one unavailable, page two
    // parses two with one unavailable, and page three parses one, giving batches of 3, 1 and 1.
    EXPECT_EQ(harness.View().Batches, (std::vector<int>{3, 1, 1}));
    EXPECT_TRUE(harness.Control().FailedShops().empty());
}

} // namespace
} // namespace ortelan::test
