// Tacot searched through the real search control and page loader, against a stand-in of the
// shop reached under its real address. Its further page addresses keep a "%s" that the search
// fills with the prepared phrase.

#include "plugins/TacotPlugin.h"
#include "support/PluginTestKit.h"
#include "support/SearchHarness.h"
#include "support/StandInShops.h"

#include <gtest/gtest.h>

namespace ortelan::test {
namespace {

TEST(TacotEndToEnd, FurtherPagesCarryThePreparedPhrase) {
    const std::string host = "www.tacot.com";
    const std::string list =
        "/listings/recherche-mot-cle.php?nb_articles_par_page_listing=50&n_page_listing=";
    const std::string phrase = "&recherche_mot_cle=citro%C3%ABn+ds";
    TStandInShops shops({host});
    const std::pair<const char*, const char*> pages[] = {
        {"0", "search-page1.html"}, {"1", "search-page2.html"}, {"2", "search-page3.html"}};
    for (const auto& [number, file] : pages) {
        shops.SetPageFromFile(host, list + number + phrase, FixturePath("tacot", file));
    }

    TTacotPlugin plugin;
    TSearchSettings settings;
    settings.Loader.Environment = shops.Environment();
    TSearchHarness harness({&plugin}, settings);
    const std::string site = "http://" + host;
    const std::vector<std::string> requested{site + list + "0" + phrase, site + list + "1" + phrase,
                                             site + list + "2" + phrase};
    const std::u16string offer = u"http://www.tacot.com/fiche.php?id=";
    const std::vector<TExpectedItem> offers{
        {u"NOR157012", u"Citroën DS 19 Berline 1956 vert & blanc", u"Norev", u"1:43", "24.9", "",
         offer + u"15701"},
        {u"AA-70141", u"Citroën DS 21 Pallas Décapotable Chapron 1968 gris métallisé", u"Auto Art",
         u"1:18", "1249", "", offer + u"70141"},
        {u"S4512", u"Citroën DS 23 Rallye du Maroc 1974 n°2", u"Spark Models", u"1:43", "39.95", "",
         offer + u"4512"},
        {u"MIN400111", u"Citroën ID 19 Break ambulance 1962 crème", u"Minichamps", u"1:43", "54.5",
         "", offer + u"400111"},
        {u"BRE-14001", u"Citroën DS 19 Taxi parisien G7", u"Brekina", u"1:87", "12", "",
         offer + u"101"},
        {u"RAM445", u"Citroën DS 3 WRC Loeb / Elena Rallye Monte-Carlo 2011 n°1", u"IXO", u"1:43",
         "29.9", "", offer + u"9"},
    };

    // The same plugin serves a second search, which must read the pages as the first did.
    for (int search = 1; search <= 2; ++search) {
        SCOPED_TRACE(search);
        shops.ClearRequests();
        ASSERT_TRUE(harness.Search(u"citroën ds"));
        EXPECT_EQ(shops.RequestedURLs(), requested);
        ExpectItems(harness.View().Items, offers, plugin);
        EXPECT_EQ(harness.View().Batches, (std::vector<int>{3, 2, 1}));
        EXPECT_TRUE(harness.Control().FailedShops().empty());
    }
}

} // namespace
} // namespace ortelan::test
