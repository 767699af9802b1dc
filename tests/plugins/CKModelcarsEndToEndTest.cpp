// CK-Modelcars searched through the real search control and page loader, against a stand-in of
// the shop reached under its real address.

#include "plugins/CKModelcarsPlugin.h"
#include "support/PluginTestKit.h"
#include "support/SearchHarness.h"
#include "support/StandInShops.h"

#include <gtest/gtest.h>

namespace ortelan::test {
namespace {

// The search query ends in a non-ASCII letter. Only the first page address carries the full
// encoded query, while pages 2 and 3 are requested with "porsche+911" alone, and each address is
// served from its own fixture file.
TEST(CKModelcarsEndToEnd, SearchReadsEveryResultPage) {
    const std::string host = "www.ck-modelcars.de";
    const std::string list = "/en/eur/l/t-suche/k-alle/a-10008/";
    TStandInShops shops({host});
    shops.SetPageFromFile(host, list + "?s=porsche+911%C3%84",
                          FixturePath("ckmodelcars", "search-page1.html"));
    shops.SetPageFromFile(host, list + "s-2/?s=porsche+911",
                          FixturePath("ckmodelcars", "search-page2.html"));
    shops.SetPageFromFile(host, list + "s-3/?s=porsche+911",
                          FixturePath("ckmodelcars", "search-page3.html"));

    TCKModelcarsPlugin plugin;
    TSearchSettings settings;
    // The loader uses the shops object's environment, so the plugin's requests reach the pages set
    // above.
    settings.Loader.Environment = shops.Environment();
    TSearchHarness harness({&plugin}, settings);
    ASSERT_TRUE(harness.Search(u"porsche 911Ä"));

    const std::string site = "https://" + host;
    // Exactly three requests, over https and in page order, show that the search followed each
    // result page and asked for nothing else.
    EXPECT_EQ(shops.RequestedURLs(),
              (std::vector<std::string>{site + list + "?s=porsche+911%C3%84",
                                        site + list + "s-2/?s=porsche+911",
                                        site + list + "s-3/?s=porsche+911"}));
    const std::u16string s = u"https://www.ck-modelcars.de/en/p/";
    // Five items are expected, in the order of the result pages, each with its full product link
    // built on the prefix above.
    ExpectItems(harness.View().Items,
                {
                    {u"400061", u"Porsche 911 Carrera 4S (991) 2012", u"Minichamps", u"1:43",
                     "49.95", "10", s + u"400061/porsche-911-carrera-4s-2012/"},
                    {u"78152", u"Porsche 911 GT3 RS Weiß/Grün", u"Auto Art", u"1:18", "1249", "",
                     s + u"78152/porsche-911-gt3-rs/"},
                    {u"2405", u"Porsche 911 S Rallye Monte Carlo 1965 Linge/Falk #147", u"IXO",
                     u"1:43", "21.95", "3", s + u"2405/porsche-911-s-rallye-monte-carlo/"},
                    {u"430065", u"Porsche 911 RSR #92 24h Le Mans 2017", u"Spark", u"1:43", "39.95",
                     "", s + u"430065/porsche-911-rsr-le-mans/"},
                    {u"40062", u"Porsche 935 K3 Kremer 1979", u"Exoto", u"1:18", "249", "",
                     s + u"40062/porsche-935-k3/"},
                },
                plugin);
    // The view received the items in three batches of 3, 1 and 1, five in all.
    EXPECT_EQ(harness.View().Batches, (std::vector<int>{3, 1, 1}));
    // No shop is reported as failed after the search.
    EXPECT_TRUE(harness.Control().FailedShops().empty());
}

} // namespace
} // namespace ortelan::test
