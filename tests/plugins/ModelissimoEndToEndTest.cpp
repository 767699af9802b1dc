// Modelissimo searched through the real search control and page loader, against a stand-in of
// the provider's secure server reached under its real address.

#include "plugins/ModelissimoPlugin.h"
#include "support/PluginTestKit.h"
#include "support/SearchHarness.h"
#include "support/StandInShops.h"

#include <gtest/gtest.h>

namespace ortelan::test {
namespace {

TEST(ModelissimoEndToEnd, SearchReadsEveryResultPage) {
    const std::string host = "ssl.kundenserver.de";
    const std::string script = "/modelissimo.de/Mitte.php4";
    const std::string search = "&a=1&Ident=424242&suchen=porsche%20911%20wei%DF";
    TStandInShops shops({host});
    shops.SetPageFromFile(host, script + "?SeiteAnzeigen=1" + search,
                          FixturePath("modelissimo", "search-page1.html"));
    shops.SetPageFromFile(host, script + "?SeiteAnzeigen=2" + search,
                          FixturePath("modelissimo", "search-page2.html"));
    shops.SetPageFromFile(host, script + "?SeiteAnzeigen=3" + search,
                          FixturePath("modelissimo", "search-page3.html"));

    TModelissimoPlugin plugin(424242);
    TSearchSettings settings;
    settings.Loader.Environment = shops.Environment();
    TSearchHarness harness({&plugin}, settings);
    ASSERT_TRUE(harness.Search(u"porsche 911 weiß"));

    const std::string site = "https://" + host + script;
    EXPECT_EQ(shops.RequestedURLs(),
              (std::vector<std::string>{site + "?SeiteAnzeigen=1" + search,
                                        site + "?SeiteAnzeigen=2" + search,
                                        site + "?SeiteAnzeigen=3" + search}));
    const std::u16string detail =
        u"https://ssl.kundenserver.de/modelissimo.de/Mitte.php4?SeiteAnzeigen=1&a=1"
        u"&Ident=8249061737&Detail=";
    ExpectItems(harness.View().Items,
                {
                    {u"400061", u"Porsche 911 Carrera RS 2.7 weiß", u"Minichamps", u"1:43", "49.95",
                     "10", detail + u"400061"},
                    {u"78152", u"Porsche 911 GT3 RSR Le Mans 2004", u"Auto Art", u"1:18", "189", "",
                     detail + u"78152"},
                    {u"450001", u"VW Kübelwagen Typ 82 & Anhänger", u"Schuco", u"1:43", "34.9", "",
                     detail + u"450001"},
                    {u"9120", u"Porsche 911 - Typenkompass", u"Delius Klasing", u"", "9.95", "",
                     detail + u"9120"},
                    {u"2077", u"Porsche 911 RSR #92", u"Spark Models", u"1:43", "39.9", "4.6",
                     detail + u"2077"},
                    {u"318", u"Porsche 804 Grand Prix Rouen 1962", u"Brumm", u"1:43", "27.5", "",
                     detail + u"318"},
                    {u"16402", u"Porsche 911 Targa orange", u"Herpa", u"1:87", "9.5", "2.5",
                     detail + u"16402"},
                    {u"43155", u"Porsche 911 SC Safari Rallye 1978", u"Neo Scale Models", u"1:43",
                     "64.95", "", detail + u"43155"},
                },
                plugin);
    EXPECT_EQ(harness.View().Batches, (std::vector<int>{5, 2, 1}));
    EXPECT_TRUE(harness.Control().FailedShops().empty());
}

} // namespace
} // namespace ortelan::test
