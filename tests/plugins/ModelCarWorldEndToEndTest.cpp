// ModelCarWorld searched through the real search control and page loader, against a stand-in
// of the shop reached under its real address.

#include "plugins/ModelCarWorldPlugin.h"
#include "support/PluginTestKit.h"
#include "support/SearchHarness.h"
#include "support/StandInShops.h"

#include <gtest/gtest.h>

namespace ortelan::test {
namespace {

TEST(ModelCarWorldEndToEnd, SearchReadsEveryResultPage) {
    const std::string host = "www.modelcarworld.de";
    const std::string search = "/relaunch/shopsearch.php?sort=STOCK&f=*NR,*TYP,*MARKE,*HERSTELLER";
    // Only the first request carries the phrase with "Ä" encoded as %C3%84. The later addresses
    // are the page-1 links as the shop wrote them, without it.
    const std::string first = search + "&start=1&dif=10000&c=porsche%20911%C3%84";
    const std::string second = search + "&start=10001&dif=10000&c=porsche%20911";
    const std::string third = search + "&start=20001&dif=10000&c=porsche%20911";
    TStandInShops shops({host});
    shops.SetPageFromFile(host, first, FixturePath("modelcarworld", "search-page1.html"));
    shops.SetPageFromFile(host, second, FixturePath("modelcarworld", "search-page2.html"));
    shops.SetPageFromFile(host, third, FixturePath("modelcarworld", "search-page3.html"));

    TModelCarWorldPlugin plugin;
    TSearchSettings settings;
    settings.Loader.Environment = shops.Environment();
    TSearchHarness harness({&plugin}, settings);
    ASSERT_TRUE(harness.Search(u"porsche 911Ä"));

    const std::string site = "http://" + host;
    // All three pages are read even though pages 1 and 2 hold offers that are not available, so
    // this search does not stop early.
    EXPECT_EQ(shops.RequestedURLs(),
              (std::vector<std::string>{site + first, site + second, site + third}));
    const std::u16string item = u"http://www.modelcarworld.de/relaunch/shopartic.php?f=NR&c=";
    // Offers 78152 and 88715, which the unit tests parse as not available, are missing from the
    // view.
    ExpectItems(harness.View().Items,
                {
                    {u"400061", u"Porsche 911 Carrera 4S (991) 2012 Weiß", u"Minichamps", u"1:43",
                     "49.95", "10", item + u"400061"},
                    {u"2405", u"Porsche 911 S Rallye Monte Carlo 1965 #147", u"IXO", u"1:43",
                     "21.95", "3", item + u"2405"},
                    {u"18437", u"Porsche 911 Turbo Targa Set", u"Spark Models", u"1:43", "89.9", "",
                     item + u"18437"},
                    {u"430065", u"Porsche 911 RSR #92 24h Le Mans 2017", u"Spark", u"1:43", "39.95",
                     "", item + u"430065"},
                    {u"40062", u"Porsche 935 K3 Kremer 1979", u"Exoto", u"1:18", "249", "",
                     item + u"40062"},
                },
                plugin);
    // Page 1 adds three offers, and pages 2 and 3 add one each.
    EXPECT_EQ(harness.View().Batches, (std::vector<int>{3, 1, 1}));
    // No shop counts as failed after a search that reads every page.
    EXPECT_TRUE(harness.Control().FailedShops().empty());
}

} // namespace
} // namespace ortelan::test
