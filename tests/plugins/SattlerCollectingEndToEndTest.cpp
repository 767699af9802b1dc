// Sattler searched through the real search control and page loader, against a stand-in of the
// shop reached under its real address.

#include "plugins/SattlerCollectingPlugin.h"
#include "support/PluginTestKit.h"
#include "support/SearchHarness.h"
#include "support/StandInShops.h"

#include <gtest/gtest.h>

namespace ortelan::test {
namespace {

TEST(SattlerCollectingEndToEnd, SearchReadsEveryResultPage) {
    const std::string host = "www.sattler-collecting.de";
    const std::string list = "/shop/search/searchlist.php?";
    const std::string options = "&form_UndOder=oder&form_sortieren_nach=1&x=0&y=0&langu=DE";
    // The first address is the plugin's URL template with the prepared phrase filled in: spaces
    // become '+', ß becomes %DF, and it ends with page=1.
    const std::string first = list + "searchtext=porsche+911+wei%DF" + options + "&page=1";
    // The two further addresses are taken from links on page one. Where searchtext comes before
    // page, its spaces are rewritten as %20; where it comes after page, they become '+'. The
    // search must request exactly these forms.
    const std::string second = list + "searchtext=porsche%20911%20wei%DF" + options + "&page=2";
    const std::string third = list + "langu=DE&page=3&searchtext=porsche+911+wei%DF";
    TStandInShops shops({host});
    shops.SetPageFromFile(host, first, FixturePath("sattlercollecting", "search-page1.html"));
    shops.SetPageFromFile(host, second, FixturePath("sattlercollecting", "search-page2.html"));
    shops.SetPageFromFile(host, third, FixturePath("sattlercollecting", "search-page3.html"));

    TSattlerCollectingPlugin plugin;
    TSearchSettings settings;
    // Giving the loader the shops' environment lets the real page loader reach them under the real
    // host.
    settings.Loader.Environment = shops.Environment();
    TSearchHarness harness({&plugin}, settings);
    ASSERT_TRUE(harness.Search(u"porsche 911 weiß"));

    // Each requested address is https plus the host, followed by the path registered above.
    const std::string site = "https://" + host;
    // The order is checked: page one first, then the two further pages in the order page one lists
    // them.
    EXPECT_EQ(shops.RequestedURLs(),
              (std::vector<std::string>{site + first, site + second, site + third}));
    // The offer not available is not delivered.
    const std::u16string show = u"https://www.sattler-collecting.de/shop/show/show.php?category=";
    // There are five offers: two from page one, two from page two and one from page three,
    // matching the batch sizes below.
    ExpectItems(harness.View().Items,
                {
                    {u"400061", u"Porsche 911 Carrera RS 2.7 weiß", u"", u"1:43", "49.95", "",
                     show + u"12&productid=4711&p=1"},
                    {u"IXO-2405", u"Porsche 911 S Rallye Monte Carlo 1965 Linge/Falk #147", u"",
                     u"1:43", "21.95", "", show + u"7&productid=2405&p=1"},
                    {u"BBR-356", u"Porsche 356 Speedster Gmünd", u"", u"1:43", "139", "",
                     show + u"12&productid=356&p=1"},
                    {u"9911", u"Porsche 911 Turbo \"Martini\" Präsentation", u"", u"1:12", "2150.5",
                     "", show + u"3&productid=9911&p=1"},
                    {u"18935", u"Porsche 935/78 \"Moby Dick\"", u"", u"1:18", "249", "",
                     show + u"12&productid=935&p=1"},
                },
                plugin);
    // One batch per page. Page one parses three offers, but only two of them are delivered.
    EXPECT_EQ(harness.View().Batches, (std::vector<int>{2, 2, 1}));
    // No shop may be reported as failed.
    EXPECT_TRUE(harness.Control().FailedShops().empty());
}

} // namespace
} // namespace ortelan::test
