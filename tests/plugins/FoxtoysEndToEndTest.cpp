// Foxtoys searched through the real search control and page loader, against a stand-in of the
// shop reached under its real address: the language page first, its cookie sent back with the
// result pages of the same search.

#include "plugins/FoxtoysPlugin.h"
#include "support/PluginTestKit.h"
#include "support/SearchHarness.h"
#include "support/StandInShops.h"

#include <gtest/gtest.h>

namespace ortelan::test {
namespace {

// Checks that the plugin's auxiliary language page is fetched before the result pages of a search,
// and that the cookie it sets is sent back with each of them.
TEST(FoxtoysEndToEnd, LanguagePageFirstThenEveryResultPageWithItsCookie) {
    const std::string host = "www.foxtoys.cz";
    const std::string language = "/inshop/scripts/shop_NF.asp?Lang=english";
    const std::string list = "/inshop/scripts/price_list.asp?Page=";
    TStandInShops shops({host});
    TStandInPage languagePage;
    // This body holds a heading link and a pager link, yet neither becomes an offer or a requested
    // page. The language page is only fetched, not parsed.
    languagePage.Body = "<html><body><form name=Form1><h2><a href=/x>Not an offer</a></h2>"
                        "<div class=paging><a class=pageSel href=/y>2</a></div></body></html>";
    // The cookie's path "/" covers the price-list scripts, so the loader may send it with every
    // later request to this host.
    languagePage.SetCookies = {"ShopLang=english; path=/"};
    shops.SetPage(host, language, languagePage);
    // The search key appears as the plugin prepares it, percent-encoded in the shop's Windows-1250
    // code page.
    shops.SetPageFromFile(host, list + "1&Search=%9Akoda",
                          FixturePath("foxtoys", "search-page1.html"));
    shops.SetPageFromFile(host, list + "2&Search=%9Akoda",
                          FixturePath("foxtoys", "search-page2.html"));
    shops.SetPageFromFile(host, list + "3&Search=%9Akoda",
                          FixturePath("foxtoys", "search-page3.html"));

    TFoxtoysPlugin plugin;
    TSearchSettings settings;
    settings.Loader.Environment = shops.Environment();
    TSearchHarness harness({&plugin}, settings);
    ASSERT_TRUE(harness.Search(u"škoda"));

    const std::string site = "http://" + host;
    // The order is the language page, then the template page, then pages 2 and 3 from the first
    // page's pager.
    EXPECT_EQ(shops.RequestedURLs(),
              (std::vector<std::string>{site + language, site + list + "1&Search=%9Akoda",
                                        site + list + "2&Search=%9Akoda",
                                        site + list + "3&Search=%9Akoda"}));
    const std::vector<TReceivedRequest> requests = shops.Requests();
    ASSERT_EQ(requests.size(), 4u);
    // The first request goes out with no cookie; every later one carries only the name=value pair,
    // without the path attribute.
    EXPECT_EQ(requests[0].Cookie, "");
    for (std::size_t i = 1; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].Cookie, "ShopLang=english") << requests[i].Target;
    }

    const std::u16string detail = u"http://www.foxtoys.cz/inshop/scripts/detail.asp?ProductID=";
    // The not-available offers stay out of the views.
    ExpectItems(harness.View().Items,
                {
                    {u"ABR143-011", u"Škoda Octavia Combi RS červená", u"Abrex", u"1:43", "1299",
                     "", detail + u"4711"},
                    {u"KD-603", u"Tatra 603 Škoda Design šedá metalíza", u"Kaden Praha", u"1:18",
                     "89", "", detail + u"5102"},
                    {u"ABR118-2", u"Škoda Felicia Cabrio světle modrá", u"Abrex", u"", "15", "",
                     detail + u"6002"},
                    {u"DA-110R", u"Škoda 110 R Rallye oranžová", u"Abrex", u"1:43", "32.5", "",
                     detail + u"7007"},
                },
                plugin);
    // Page 1 has three offers, one of them not available, giving 2. Page 2 has two, one not
    // available, giving 1. Page 3 has one.
    EXPECT_EQ(harness.View().Batches, (std::vector<int>{2, 1, 1}));
    EXPECT_TRUE(harness.Control().FailedShops().empty());
}

// A new search opens a new session: the cookie of the last search is not sent again before
// the language page has set it anew.
TEST(FoxtoysEndToEnd, EachSearchStartsWithoutCookies) {
    // Runs the same one-page search twice in a single harness, so cookies left from the first
    // search could leak into the second.
    const std::string host = "www.foxtoys.cz";
    TStandInShops shops({host});
    TStandInPage languagePage;
    languagePage.Body = "<html></html>";
    languagePage.SetCookies = {"ShopLang=english; path=/"};
    shops.SetPage(host, "/inshop/scripts/shop_NF.asp?Lang=english", languagePage);
    shops.SetPageFromFile(host, "/inshop/scripts/price_list.asp?Page=1&Search=x",
                          FixturePath("foxtoys", "search-page3.html"));

    TFoxtoysPlugin plugin;
    TSearchSettings settings;
    settings.Loader.Environment = shops.Environment();
    TSearchHarness harness({&plugin}, settings);
    ASSERT_TRUE(harness.Search(u"x"));
    // The second search repeats the language page before its result page, four requests in all.
    ASSERT_TRUE(harness.Search(u"x"));

    const std::vector<TReceivedRequest> requests = shops.Requests();
    ASSERT_EQ(requests.size(), 4u);
    // In each search the language page goes out without a cookie and the result page with it, so
    // the first search's cookie is not sent again.
    const std::string cookies[] = {"", "ShopLang=english", "", "ShopLang=english"};
    for (std::size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].Cookie, cookies[i]) << i << " " << requests[i].Target;
    }
    // The view ends with one item, not two, so it holds only the latest search's offer.
    EXPECT_EQ(harness.View().Items.size(), 1u);
}

} // namespace
} // namespace ortelan::test
