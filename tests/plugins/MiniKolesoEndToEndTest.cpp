// Mini-Koleso searched through the real search control and page loader, against a stand-in of
// the shop reached under its real address.

#include "plugins/MiniKolesoPlugin.h"
#include "support/PluginTestKit.h"
#include "support/SearchHarness.h"
#include "support/StandInShops.h"

#include <gtest/gtest.h>

namespace ortelan::test {
namespace {

TEST(MiniKolesoEndToEnd, SearchStopsAfterThePageWithAnOfferNotAvailable) {
    const std::string host = "www.mini-koleso.ru";
    // The query is the form PrepareSearchText gives for the phrase searched below, so the loader's
    // request matches the registered path exactly.
    const std::string search = "/search/?fr_name=%EF%EE%F0%F8%E5+911";
    TStandInShops shops({host});
    shops.SetPageFromFile(host, search, FixturePath("minikoleso", "search-page1.html"));
    shops.SetPageFromFile(host, search + "&page=2", FixturePath("minikoleso", "search-page2.html"));
    // Page 3 is served too, so asking for it would succeed and appear in RequestedURLs; the check
    // below proves it is never requested.
    shops.SetPageFromFile(host, search + "&page=3", FixturePath("minikoleso", "search-page3.html"));

    TMiniKolesoPlugin plugin;
    TSearchSettings settings;
    settings.Loader.Environment = shops.Environment();
    TSearchHarness harness({&plugin}, settings);
    ASSERT_TRUE(harness.Search(u"порше 911"));

    // Page 2 shows offers not available, so page 3 is never asked for.
    const std::string site = "http://" + host;
    // Requests come in order: the search address first, then the page-2 link read from page 1.
    EXPECT_EQ(shops.RequestedURLs(),
              (std::vector<std::string>{site + search, site + search + "&page=2"}));
    const std::u16string c = u"http://www.mini-koleso.ru/catalog/";
    ExpectItems(harness.View().Items,
                {
                    {u"430065101", u"Porsche 911 Carrera RS 2.7 1973, белый", u"Minichamps",
                     u"1:43", "3250", "", c + u"porsche-911-carrera-rs-27-1973-430065101.html"},
                    {u"78152", u"Порше 911 GT3 RS (997) зелёный & чёрный", u"Auto Art", u"1:18",
                     "12690.5", "", c + u"porsche-911-gt3-rs-997-78152.html"},
                    {u"MX20304-021", u"Porsche 911 Targa «Martini»", u"Matrix Scale Models",
                     u"1:43", "5900", "", c + u"porsche-911-targa-martini-mx20304.html"},
                    {u"S4452", u"Porsche 911 Targa 1965 Polizei Германия", u"Spark", u"1:87", "890",
                     "", c + u"porsche-911-targa-1965-polizei-s4452.html"},
                    {u"S5822", u"Porsche 911 RSR #92 24 часа Ле-Мана 2017", u"Spark", u"1:43",
                     "4150", "", c + u"porsche-911-rsr-92-s5822.html"},
                },
                plugin);
    // Page 1 adds four offers; page 2 adds only S5822, because its two offers that are not
    // available are left out of the view.
    EXPECT_EQ(harness.View().Batches, (std::vector<int>{4, 1}));
    // A search that stops early is still not counted as a failure of the shop.
    EXPECT_TRUE(harness.Control().FailedShops().empty());
}

} // namespace
} // namespace ortelan::test
