/*
 * Unit tests for the Tacot plugin. Tacot lists offers as table rows whose cells are told apart by
 * class, with the offer link on a lien-article anchor. Further pages come from a page-number
 * drop-down, and their addresses keep %s for the phrase. The tests check the shop settings,
 * fixture pages, single rows with their cell quirks, where the offer area begins, the drop-down,
 * and the static RemoveNumberSuffix. One test reuses a single plugin across several parses to show
 * that earlier pages leave no state that changes later ones.
 */
#include "plugins/TacotPlugin.h"
#include "support/PluginTestKit.h"
#include "util/Utf16Text.h"

#include <gtest/gtest.h>

namespace ortelan::test {
namespace {

const std::u16string Site = u"http://www.tacot.com";
const std::u16string Listing =
    Site + u"/listings/recherche-mot-cle.php?nb_articles_par_page_listing=50&n_page_listing=";

// A listing address for the given zero-based page number, with the phrase left as %s.
std::u16string ListingPage(std::u16string_view page) {
    return Listing + std::u16string(page) + u"&recherche_mot_cle=%s";
}

std::u16string Offer(std::u16string_view id) {
    return Site + u"/fiche.php?id=" + std::u16string(id);
}

// The offers of fixture page one, shared by two tests.
const std::vector<TExpectedItem> FirstPageOffers{
    {u"NOR157012", u"Citroën DS 19 Berline 1956 vert & blanc", u"Norev", u"1:43", "24.9", "",
     Offer(u"15701")},
    {u"AA-70141", u"Citroën DS 21 Pallas Décapotable Chapron 1968 gris métallisé", u"Auto Art",
     u"1:18", "1249", "", Offer(u"70141")},
    {u"S4512", u"Citroën DS 23 Rallye du Maroc 1974 n°2", u"Spark Models", u"1:43", "39.95", "",
     Offer(u"4512")},
};

TEST(Tacot, ShopDescription) {
    const TTacotPlugin plugin;
    // The template is listing page 0, so page numbers count from zero.
    EXPECT_EQ(plugin.URLTemplate(), ListingPage(u"0"));
    // Unlike the templates, the resource address ends with a slash.
    EXPECT_EQ(plugin.ResourceURL(), Site + u"/");
    EXPECT_EQ(plugin.ResourceName(), u"TACOT.COM");
    EXPECT_EQ(plugin.CurrencyKind(), TCurrencyKind::ckEUR);
    EXPECT_TRUE(plugin.SearchTextRequired());
    EXPECT_FALSE(plugin.BreakIfNotAvailable());
    EXPECT_EQ(plugin.AuxPageCount(), 0);
    // The producer column is index 3, and it is the only one IsProducerColumn accepts.
    const std::u16string_view columns[] = {u"ItemURL",      u"ItemName",    u"ItemScale",
                                           u"ProducerName", u"ItemArticle", u"ItemPrice"};
    ASSERT_EQ(plugin.ColumnCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(plugin.GetColumnName(i), columns[i]);
        EXPECT_EQ(plugin.IsProducerColumn(i), i == 3);
    }
    EXPECT_EQ(plugin.GetColumnName(6), u"");

    // Phrases are encoded as UTF-8 percent escapes, so ë becomes %C3%AB. Spaces become '+', a
    // literal '+' is kept, '&' becomes %26, and an empty phrase stays empty.
    const std::pair<std::u16string_view, std::u16string_view> phrases[] = {
        {u"citroën ds", u"citro%C3%ABn+ds"},
        {u"alfa romeo giulia", u"alfa+romeo+giulia"},
        {u"a+b&c", u"a+b%26c"},
        {u"", u""},
    };
    for (const auto& [phrase, prepared] : phrases) {
        EXPECT_EQ(plugin.PrepareSearchText(phrase), prepared) << ToUtf8(phrase);
    }
}

TEST(Tacot, FirstListingPage) {
    TTacotPlugin plugin;
    const TStringList page = FixtureLines("tacot", "search-page1.html");
    // Page one shows listing page 0, so only pages 1 and 2 are listed.
    EXPECT_EQ(ParsePageList(plugin, page), (TStringList{ListingPage(u"1"), ListingPage(u"2")}));
    ExpectItems(ParseContent(plugin, page), FirstPageOffers, plugin);
}

TEST(Tacot, FurtherListingPages) {
    TTacotPlugin plugin;
    ExpectItems(ParseContent(plugin, FixtureLines("tacot", "search-page2.html")),
                {
                    {u"MIN400111", u"Citroën ID 19 Break ambulance 1962 crème", u"Minichamps",
                     u"1:43", "54.5", "", Offer(u"400111")},
                    {u"BRE-14001", u"Citroën DS 19 Taxi parisien G7", u"Brekina", u"1:87", "12", "",
                     Offer(u"101")},
                },
                plugin);
    ExpectItems(ParseContent(plugin, FixtureLines("tacot", "search-page3.html")),
                {{u"RAM445", u"Citroën DS 3 WRC Loeb / Elena Rallye Monte-Carlo 2011 n°1", u"IXO",
                  u"1:43", "29.9", "", Offer(u"9")}},
                plugin);
}

// The head row of the offer table carries the offer cells' classes; it must not become an offer
// on a later page or in a later search, when the plugin has already met a table body.
TEST(Tacot, EveryPageSkipsTheHeadOfTheOfferTable) {
    // A single plugin parses page one, then page three, then page one again; the third parse must
    // match the first.
    TTacotPlugin plugin;
    const TStringList first = FixtureLines("tacot", "search-page1.html");
    ExpectItems(ParseContent(plugin, first), FirstPageOffers, plugin);
    EXPECT_EQ(ParseContent(plugin, FixtureLines("tacot", "search-page3.html")).size(), 1u);
    ExpectItems(ParseContent(plugin, first), FirstPageOffers, plugin);
}

// Every case is wrapped in a head row with a marque cell, so each one also checks that the head
// row is not read as an offer.
std::vector<TShopItem> Offers(TTacotPlugin& plugin, std::u16string_view rows) {
    return ParseContent(plugin, TStringList{u"<table><thead><tr><td class=marque>Marque</td>"
                                            u"</tr></thead><tbody>" +
                                            std::u16string(rows) + u"</tbody></table>"});
}

// The name joins make, trimmed model and designation with single spaces. The scale 1/43 becomes
// 1:43. The producer is the fabricant text with its number dropped. The shop number comes from
// reference-article, and "29.90 EUR" reads as 29.9. The link loses its leading "..", leaving
// /fiche.php?id=7 after the site.
TEST(Tacot, OfferRow) {
    TTacotPlugin plugin;
    const auto items = Offers(
        plugin, u"<tr><td class=marque><a class=lien-article href=../fiche.php?id=7>Alfa Romeo</a>"
                u"</td><td class=modele> Giulia </td><td class=designation>Sprint GT rouge</td>"
                u"<td class=echelle>1/43</td><td class=fabricant>Minichamps 400120</td>"
                u"<td class=reference-article>12345</td><td class=prix-vente>29.90 EUR</td></tr>");
    ExpectItems(items,
                {{u"12345", u"Alfa Romeo Giulia Sprint GT rouge", u"Minichamps", u"1:43", "29.9",
                  "", Offer(u"7")}},
                plugin);
}

TEST(Tacot, CellQuirks) {
    struct Case {
        const char* What;
        std::u16string_view Rows;
        std::u16string_view Name;
        std::u16string_view URL;
        std::string Price;
    };
    // When the make is missing, the name still starts with the joining space, as " C" shows. Only
    // the first text run of the price cell counts, so <b>1.50</b> gives 1.5.
    const Case cases[] = {
        {"only the first text run of a cell counts",
         u"<tr><td class=marque>A<br>B</td><td class=designation>C</td>"
         u"<td class=prix-vente><b>1.50</b> EUR<br>2.00</td></tr>",
         u"A C", u"", "1.5"},
        {"a link of another class, or outside the make cell, is not the offer's",
         u"<tr><td class=marque><a href=../x.php>A</a></td><td class=modele><a "
         u"class=lien-article href=../y.php>B</a></td><td class=designation>C</td></tr>",
         u"A B C", u"", ""},
        {"a cell with another class ends nothing and takes nothing",
         u"<tr><td class=marque>A</td><td class=stock>3</td><td class=designation>C</td></tr>",
         u"A C", u"", ""},
        {"title and link are stored by the designation cell only",
         u"<tr><td class=marque><a class=lien-article href=../f.php>A</a></td>"
         u"<td class=prix-vente>5</td></tr>",
         u"", u"", "5"},
        {"title and link end with their row",
         u"<tr><td class=marque><a class=lien-article href=../f.php>A</a></td></tr>"
         u"<tr><td class=designation>C</td></tr>",
         u" C", u"", ""},
        {"leading full stops of the link go",
         u"<tr><td class=marque><a class=lien-article href=./../f.php?a=1>A</a></td>"
         u"<td class=designation>C</td></tr>",
         u"A C", u"http://www.tacot.com/../f.php?a=1", ""},
        {"a price without a digit is 0",
         u"<tr><td class=designation>C</td>"
         u"<td class=prix-vente>sur demande</td></tr>",
         u" C", u"", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TTacotPlugin plugin;
        const auto items = Offers(plugin, c.Rows);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].Name, c.Name);
        EXPECT_EQ(items[0].URL, c.URL);
        // CurrencyToText writes a zero price as "0", so an empty expected price stands for that.
        EXPECT_EQ(ToUtf8(CurrencyToText(items[0].Price)), c.Price.empty() ? "0" : c.Price);
    }
}

// Offers are read from the first tbody to the end of the page. Rows that store nothing before or
// after an offer add no item.
TEST(Tacot, OfferArea) {
    struct Case {
        const char* What;
        std::u16string_view Page;
        std::vector<std::u16string_view> Names;
    };
    const Case cases[] = {
        {"no table body, no offers",
         u"<table><tr><td class=marque>A</td><td class=designation>B</td></tr></table>",
         {}},
        {"cells before the first table body are not offers",
         u"<table><tr><td class=marque>A</td><td class=designation>B</td></tr></table>"
         u"<table><tbody><tr><td class=marque>C</td><td class=designation>D</td></tr>",
         {u"C D"}},
        // The area runs to the end of the page: a further table body is read as well.
        {"the offer area does not end with the table body",
         u"<table><tbody><tr><td class=marque>A</td><td class=designation>B</td></tr></tbody>"
         u"<tbody><tr><td class=marque>C</td><td class=designation>D</td></tr></tbody></table>",
         {u"A B", u"C D"}},
        {"rows that store nothing before the first offer leave it row 0",
         u"<table><tbody><tr><td>photo</td></tr><tr><td class=marque>A</td>"
         u"<td class=designation>B</td></tr><tr><td>total</td></tr></tbody></table>",
         {u"A B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TTacotPlugin plugin;
        const auto items = ParseContent(plugin, TStringList{std::u16string(c.Page)});
        ASSERT_EQ(items.size(), c.Names.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].Name, c.Names[i]);
        }
    }
}

// Only the first select of class liste-n-pages is read. An option with selected=selected is the
// page shown and is skipped. Values are read as numbers, so +3 gives page 3 and 01 repeats page 1.
// Options without a whole number of zero or more add nothing.
TEST(Tacot, PageNumberDropDown) {
    struct Case {
        const char* What;
        std::u16string_view Page;
        std::vector<std::u16string> Pages;
    };
    const Case cases[] = {
        {"the page shown is marked selected",
         u"<select class=liste-n-pages><option value=0 selected=selected>1</option>"
         u"<option value=1>2</option><option value=2>3</option></select>",
         {ListingPage(u"1"), ListingPage(u"2")}},
        // Written as a bare word, the attribute is not in the tag's list.
        {"a bare selected does not count",
         u"<select class=liste-n-pages><option value=0 selected>1</option>"
         u"<option value=1>2</option></select>",
         {ListingPage(u"0"), ListingPage(u"1")}},
        {"options without a page number add nothing",
         u"<select class=liste-n-pages><option>-</option><option value=x>x</option>"
         u"<option value=-1>y</option><option value=3.0>z</option><option value=+3>3</option>"
         u"</select>",
         {ListingPage(u"3")}},
        {"another drop-down is not the page list",
         u"<select class=tri><option value=1>1</option></select>"
         u"<select><option value=2>2</option></select>",
         {}},
        {"only the first page-number drop-down counts",
         u"<select class=liste-n-pages><option value=1>2</option></select>"
         u"<option value=2>3</option>"
         u"<select class=liste-n-pages><option value=3>4</option></select>",
         {ListingPage(u"1")}},
        {"a page number met twice is added once",
         u"<select class=liste-n-pages><option value=1>2</option><option value=01>2</option>"
         u"</select>",
         {ListingPage(u"1")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TTacotPlugin plugin;
        // A fresh plugin per case, so an earlier drop-down cannot count as the first one.
        EXPECT_EQ(ParsePageList(plugin, TStringList{std::u16string(c.Page)}), TStringList(c.Pages));
    }
}

// In these cases, a last word that follows the last space and holds a digit is removed together
// with that space. A text without a space, or one ending in a space, is kept as it is. " 5" leaves
// nothing.
TEST(Tacot, RemoveNumberSuffix) {
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"Minichamps 400120", u"Minichamps"},
        {u"Auto Art", u"Auto Art"},
        {u"IXO 1/43", u"IXO"},
        {u"Spark S1234", u"Spark"},
        {u"Neo Scale Models 44120", u"Neo Scale Models"},
        {u"Norev", u"Norev"},
        {u"400120", u"400120"},
        {u"Brumm ", u"Brumm "},
        {u"Minichamps 400120 ", u"Minichamps 400120 "},
        {u" 5", u""},
        {u"", u""},
    };
    for (const auto& [text, producer] : cases) {
        EXPECT_EQ(TTacotPlugin::RemoveNumberSuffix(text), producer) << ToUtf8(text);
    }
}

} // namespace
} // namespace ortelan::test
