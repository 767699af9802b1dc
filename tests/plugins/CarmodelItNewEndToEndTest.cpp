// Carmodel searched through the real search control and page loader, against a stand-in of the
// shop reached under its real address.

#include "plugins/CarmodelItNewPlugin.h"
#include "support/PluginTestKit.h"
#include "support/SearchHarness.h"
#include "support/StandInShops.h"

#include <gtest/gtest.h>

namespace ortelan::test {
namespace {

TEST(CarmodelItNewEndToEnd, SearchReadsEveryResultPage) {
    const std::string host = "www.carmodel.it";
    const std::string search =
        "/?keyword=ferrari+f40&nuOb=&scale=all&order=0&resultsPerPage=10008&action=FREE";
    // Only the named host is answered, each page registered under its path and query.
    TStandInShops shops({host});
    shops.SetPageFromFile(host, search, FixturePath("carmodelitnew", "search-page1.html"));
    // The first page links its further pages relative to the site.
    shops.SetPageFromFile(host, search + "&page=2",
                          FixturePath("carmodelitnew", "search-page2.html"));
    shops.SetPageFromFile(host, search + "&page=3",
                          FixturePath("carmodelitnew", "search-page3.html"));

    TCarmodelItNewPlugin plugin;
    TSearchSettings settings;
    settings.Loader.Environment = shops.Environment();
    TSearchHarness harness({&plugin}, settings);
    // Search reports success; the assertion stops the test before checking results of a failed
    // search.
    ASSERT_TRUE(harness.Search(u"ferrari f40"));

    // The template is fetched over plain http, followed by pages 2 and 3 in the order the first
    // page lists them, each requested once.
    const std::string site = "http://" + host;
    EXPECT_EQ(shops.RequestedURLs(),
              (std::vector<std::string>{site + search, site + search + "&page=2",
                                        site + search + "&page=3"}));
    const std::u16string s = u"http://www.carmodel.it/";
    // Items arrive in page order; the "4321" row has an empty name because its fixture product has
    // no colour, and the title is stored only when the colour arrives.
    ExpectItems(harness.View().Items,
                {
                    {u"12345", u"Ferrari F40 Competizione red", u"Auto Art", u"1:18", "99.9",
                     "20.1", s + u"autoart-ferrari-f40-competizione-p12345.html"},
                    {u"B9311", u"Ferrari 250 GTO 1962 #112 rosso corsa", u"Best Model", u"1:43",
                     "45.5", "", s + u"best-ferrari-250-gto-p9311.html"},
                    {u"5544", u"Ferrari & Michelotto F40 GTE Le Mans 1995 bianco/blu", u"Spark",
                     u"1:43", "1099", "151", s + u"spark-ferrari-f40-gte-p5544.html"},
                    {u"2601", u"Ferrari F40 1987 red", u"Bburago", u"1:24", "24.9", "",
                     s + u"bburago-ferrari-f40-p2601.html"},
                    {u"4321", u"", u"Hot Wheels Elite", u"1:18", "89", "",
                     s + u"hotwheels-ferrari-f40-p4321.html"},
                    {u"1122", u"Ferrari F40 Rally Sanremo rosso", u"IXO", u"1:43", "29.5", "5.5",
                     s + u"ixo-ferrari-f40-p1122.html"},
                },
                plugin);
    // There is one batch per result page, holding the 3, 2 and 1 offers of the three fixtures.
    EXPECT_EQ(harness.View().Batches, (std::vector<int>{3, 2, 1}));
    // An empty list means no shop was reported as failed during the search.
    EXPECT_TRUE(harness.Control().FailedShops().empty());
}

} // namespace
} // namespace ortelan::test
