/*
 * Tests the CK-modelcars plugin: its fixed shop description, page-list and content parsing of
 * three fixture result pages, and the rules for splitting titles, reading articles, availability
 * and page links, checked on small handmade HTML. Offers wraps a body in a "div_liste" container
 * and parses it with a fresh plugin, so each of those cases starts with no state left from
 * another. The last test instead reuses one plugin across two ParsePageList passes, because what
 * it checks is state carried from one pass to the next.
 */
#include "plugins/CKModelcarsPlugin.h"
#include "support/PluginTestKit.h"

#include <gtest/gtest.h>

namespace ortelan::test {
namespace {

// Expected URLs are built by appending paths to this prefix, so site-relative links in the pages
// must come back as absolute addresses under it.
const std::u16string Site = u"https://www.ck-modelcars.de";

TEST(CKModelcars, ShopDescription) {
    const TCKModelcarsPlugin plugin;
    EXPECT_EQ(plugin.URLTemplate(), Site + u"/en/eur/l/t-suche/k-alle/a-10008/?s=%s");
    EXPECT_EQ(plugin.ResourceURL(), Site + u"/sites/index.php");
    EXPECT_EQ(plugin.ResourceName(), u"CK-MODELCARS.DE");
    EXPECT_EQ(plugin.CurrencyKind(), TCurrencyKind::ckEUR);
    // Spaces become "+" and other non-alphanumeric characters are percent-encoded byte by byte, so
    // the single "Ä" turns into the two escapes shown and the brackets into %28 and %29.
    EXPECT_EQ(plugin.PrepareSearchText(u"porsche 911 Ä(x)"), u"porsche+911+%C3%84%28x%29");
    // Column 7 is the last named column; index 8 is past the end and gives an empty name rather
    // than failing.
    EXPECT_EQ(plugin.GetColumnName(7), u"ItemAvailability");
    EXPECT_EQ(plugin.GetColumnName(8), u"");
}

TEST(CKModelcars, FirstResultPage) {
    TCKModelcarsPlugin plugin;
    const TStringList page = FixtureLines("ckmodelcars", "search-page1.html");
    // The first page lists only the further pages 2 and 3, not itself.
    EXPECT_EQ(ParsePageList(plugin, page),
              (TStringList{Site + u"/en/eur/l/t-suche/k-alle/a-10008/s-2/?s=porsche+911",
                           Site + u"/en/eur/l/t-suche/k-alle/a-10008/s-3/?s=porsche+911"}));
    // A trailing false in a row expects that offer to be reported as not available; rows without
    // it expect the default.
    ExpectItems(ParseContent(plugin, page),
                {
                    {u"400061", u"Porsche 911 Carrera 4S (991) 2012", u"Minichamps", u"1:43",
                     "49.95", "10", Site + u"/en/p/400061/porsche-911-carrera-4s-2012/"},
                    {u"78152", u"Porsche 911 GT3 RS Weiß/Grün", u"Auto Art", u"1:18", "1249", "",
                     Site + u"/en/p/78152/porsche-911-gt3-rs/"},
                    {u"18437", u"Porsche 911 Turbo & Targa Set", u"Spark Models", u"1:43", "89.9",
                     "", Site + u"/en/p/18437/porsche-911-turbo-targa/", false},
                    {u"2405", u"Porsche 911 S Rallye Monte Carlo 1965 Linge/Falk #147", u"IXO",
                     u"1:43", "21.95", "3", Site + u"/en/p/2405/porsche-911-s-rallye-monte-carlo/"},
                },
                plugin);
}

TEST(CKModelcars, FurtherResultPages) {
    TCKModelcarsPlugin plugin;
    // The same plugin reads pages 2 and 3 in turn; the second row of page 2 has a title without a
    // scale, so its producer and scale stay empty.
    ExpectItems(ParseContent(plugin, FixtureLines("ckmodelcars", "search-page2.html")),
                {
                    {u"430065", u"Porsche 911 RSR #92 24h Le Mans 2017", u"Spark", u"1:43", "39.95",
                     "", Site + u"/en/p/430065/porsche-911-rsr-le-mans/"},
                    {u"88715", u"Porsche 911 Targa Blutorange Straßenversion", u"", u"", "15", "",
                     Site + u"/en/p/88715/porsche-911-targa/", false},
                },
                plugin);
    ExpectItems(ParseContent(plugin, FixtureLines("ckmodelcars", "search-page3.html")),
                {{u"40062", u"Porsche 935 K3 Kremer 1979", u"Exoto", u"1:18", "249", "",
                  Site + u"/en/p/40062/porsche-935-k3/"}},
                plugin);
}

TEST(CKModelcars, SplitTitle) {
    struct Case {
        std::u16string_view Title;
        std::u16string_view Name;
        std::u16string_view Scale;
        std::u16string_view Producer;
    };
    // Each title is split at its first "1:" run: the name is the text before it, trimmed; the
    // scale is "1:" plus the digits that follow it, even when there are none; the producer is the
    // rest, trimmed. A second scale stays inside the producer, and a title with no scale is kept
    // whole, spaces included.
    const Case cases[] = {
        {u"Porsche 911 1:43 Minichamps", u"Porsche 911", u"1:43", u"Minichamps"},
        {u"A 1:18 B 1:43 C", u"A", u"1:18", u"B 1:43 C"},
        {u"Porsche 911 1:43", u"Porsche 911", u"1:43", u""},
        {u"  Porsche 911  ", u"  Porsche 911  ", u"", u""},
        {u"Porsche 911 1:43Spark", u"Porsche 911", u"1:43", u"Spark"},
        {u" 1:87 x", u"", u"1:87", u"x"},
        {u"Porsche 1:", u"Porsche", u"1:", u""},
    };
    for (const Case& c : cases) {
        const auto parts = TCKModelcarsPlugin::SplitTitle(c.Title);
        EXPECT_EQ(parts.Name, c.Name);
        EXPECT_EQ(parts.Scale, c.Scale);
        EXPECT_EQ(parts.Producer, c.Producer);
    }
}

// The closing div ends the container, so each body must be one complete offer block.
std::vector<TShopItem> Offers(std::u16string_view body) {
    TCKModelcarsPlugin plugin;
    return ParseContent(
        plugin, TStringList{u"<div class=\"div_liste\">" + std::u16string(body) + u"</div>"});
}

TEST(CKModelcars, ArticleIsTheDigitsAfterP) {
    // The article is the run of digits right after "/p/", cut at the first non-digit: "77abc"
    // yields "77", and a link with nothing numeric there yields an empty article.
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"/en/p/400061/porsche/", u"400061"},
        {u"https://www.ck-modelcars.de/en/p/77abc/x", u"77"},
        {u"/en/x/123/porsche/", u""},
        {u"ab12345/x", u"12345"},
        {u"/p/", u""},
    };
    for (const auto& [link, article] : cases) {
        const auto items = Offers(u"<div class=div_liste_punkt><a href='" + std::u16string(link) +
                                  u"'>x</a><h2>T</h2></div>");
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].ShopNumber, article);
    }
}

TEST(CKModelcars, TitleTextsOverwriteTheRow) {
    // A second h2 in the same offer wins; a whitespace run inside the h2 overwrites the title.
    auto items = Offers(u"<div class=div_liste_punkt><a href=/en/p/1/x>x</a><h2>First 1:43 Ixo</h2>"
                        u"<h2>Second 1:18 Norev</h2></div>");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Name, u"Second");
    EXPECT_EQ(items[0].ProducerName, u"Norev");

    items = Offers(u"<div class=div_liste_punkt><a href=/en/p/1/x>x</a><h2>Porsche 1:43 Ixo<br>\r\n"
                   u"</h2></div>");
    ASSERT_EQ(items.size(), 1u);
    // The overwritten title holds no scale, so the split keeps it whole as the name and leaves
    // scale and producer empty.
    EXPECT_EQ(items[0].Name, u"\r\n");
    EXPECT_EQ(items[0].Scale, u"");
    EXPECT_EQ(items[0].ProducerName, u"");
}

TEST(CKModelcars, AvailabilityTexts) {
    // Only a first text run equal to "In Stock", compared without regard to case, counts as
    // available. A leading space, a trailing whitespace run or another run before it marks the
    // offer unavailable. With no availability block, the offer keeps its default of true.
    const std::pair<std::u16string_view, bool> cases[] = {
        {u"<div class=div_liste_punkt_verfuegbar>In Stock</div>", true},
        {u"<div class=div_liste_punkt_verfuegbar>IN STOCK</div>", true},
        {u"<div class=div_liste_punkt_verfuegbar> In Stock</div>", false},
        {u"<div class=div_liste_punkt_verfuegbar>In Stock<br> </div>", false},
        {u"<div class=div_liste_punkt_verfuegbar>Sold out<br>In Stock</div>", false},
        {u"", true},
    };
    for (const auto& [block, available] : cases) {
        const auto items = Offers(u"<div class=div_liste_punkt><a href=/en/p/1/x>x</a><h2>T</h2>" +
                                  std::u16string(block) + u"</div>");
        ASSERT_EQ(items.size(), 1u);
        // The failure message narrows each UTF-16 unit to a char, which reads right only for the
        // ASCII blocks used here.
        EXPECT_EQ(items[0].IsAvailable, available) << std::string(block.begin(), block.end());
    }
}

TEST(CKModelcars, AnOfferWithoutALinkHasNoTitle) {
    const auto items = Offers(u"<div class=div_liste_punkt><h2>No link 1:43 Ixo</h2>"
                              u"<div class=div_liste_punkt_preis>5,00</div></div>");
    // Without a link the heading is ignored, yet the price block still adds a row to the results.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Name, u"");
    // "5,00" is read with a comma as the decimal separator, giving 5 whole units.
    EXPECT_EQ(items[0].Price, TCurrency::FromUnits(5));
}

TEST(CKModelcars, WaitingForAPageLinkCarriesOverToTheNextPageListPass) {
    TCKModelcarsPlugin plugin;
    // The first pass sees the pager marker and then a link inside a "div_liste" block. It returns
    // no pages, but the plugin is still waiting for a pager link.
    EXPECT_EQ(ParsePageList(plugin, TStringList{u"<div class=div_seitenzahlen_seite>"
                                                u"<div class=div_liste><a href=/x>x</a>"})
                  .Count(),
              0);
    // The next pass takes the first link it meets, encoding its space as %20. Only that one link
    // is taken, so "/w" is not listed.
    EXPECT_EQ(ParsePageList(plugin, TStringList{u"<a href='/y z'>y</a><a href=/w>w</a>"}),
              TStringList{Site + u"/y%20z"});
}

} // namespace
} // namespace ortelan::test
