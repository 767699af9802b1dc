/*
 * Unit tests for the Sattler Collecting plugin. They check its fixed shop settings and how it
 * encodes a search phrase, then feed fixture pages and small hand-built HTML to ParseContent and
 * ParsePageList and compare the offers and further page links they return. The Offer helper builds
 * one offer in the shop's table layout. Offers parses such markup with a fresh plugin, so no state
 * from earlier parses carries over. The cases cover block order, availability and order-number
 * texts, item links, bold texts that are not titles, page links and how page links are rewritten.
 */
#include "plugins/SattlerCollectingPlugin.h"
#include "support/PluginTestKit.h"
#include "util/Utf16Text.h"

#include <gtest/gtest.h>

namespace ortelan::test {
namespace {

// Every expected address is built from this https base.
const std::u16string Site = u"https://www.sattler-collecting.de";
const std::u16string Show = Site + u"/shop/show/show.php?category=";
const std::u16string SearchList = Site + u"/shop/search/searchlist.php?";

TEST(SattlerCollecting, ShopDescription) {
    const TSattlerCollectingPlugin plugin;
    // The %s marks where the prepared phrase goes; page=1 always comes last.
    EXPECT_EQ(plugin.URLTemplate(),
              SearchList + u"searchtext=%s&form_UndOder=oder&form_sortieren_nach=1&x=0&y=0"
                           u"&langu=DE&page=1");
    EXPECT_EQ(plugin.ResourceURL(), Site);
    EXPECT_EQ(plugin.ResourceName(), u"Sattler Collecting Shop");
    EXPECT_EQ(plugin.CurrencyKind(), TCurrencyKind::ckEUR);
    // Six columns; index 5 is the last one with a name, and index 6, one past the end, gives an
    // empty name.
    EXPECT_EQ(plugin.ColumnCount(), 6);
    EXPECT_EQ(plugin.GetColumnName(5), u"ItemAvailability");
    EXPECT_EQ(plugin.GetColumnName(6), u"");
    // Every index from -1 to 6, including both out-of-range ends, has no translator class.
    for (int column = -1; column <= 6; ++column) {
        EXPECT_EQ(plugin.GetTranslatorClass(column), nullptr) << column;
    }

    // Phrases are encoded as Windows-1252 bytes with spaces as '+'. A literal '+' is kept, and
    // parentheses are percent-encoded. A character outside that code page comes out as %3F, the
    // encoding of '?'.
    const std::pair<std::u16string_view, std::u16string_view> phrases[] = {
        {u"porsche 911", u"porsche+911"},
        {u"Kübelwagen weiß", u"K%FCbelwagen+wei%DF"},
        {u"a+b (c)", u"a+b+%28c%29"},
        {u"Ж", u"%3F"}, // not in Windows-1252
    };
    for (const auto& [phrase, prepared] : phrases) {
        EXPECT_EQ(plugin.PrepareSearchText(phrase), prepared);
    }
}

TEST(SattlerCollecting, FirstResultPage) {
    TSattlerCollectingPlugin plugin;
    const TStringList page = FixtureLines("sattlercollecting", "search-page1.html");
    // Page one lists two further pages, each in the form RewritePageLink gives it: %20 where
    // searchtext precedes page, '+' where it follows.
    EXPECT_EQ(ParsePageList(plugin, page),
              (TStringList{SearchList + u"searchtext=porsche%20911%20wei%DF&form_UndOder=oder"
                                        u"&form_sortieren_nach=1&x=0&y=0&langu=DE&page=2",
                           SearchList + u"langu=DE&page=3&searchtext=porsche+911+wei%DF"}));
    // ParseContent returns all three offers of page one, including AA-78152 whose expectation ends
    // in false; the end-to-end search delivers only the other two.
    ExpectItems(ParseContent(plugin, page),
                {
                    {u"400061", u"Porsche 911 Carrera RS 2.7 weiß", u"", u"1:43", "49.95", "",
                     Show + u"12&productid=4711&p=1"},
                    {u"AA-78152", u"Porsche 911 Turbo & Targa Set", u"", u"1:18", "1249", "",
                     Show + u"5&productid=78152&p=1", false},
                    {u"IXO-2405", u"Porsche 911 S Rallye Monte Carlo 1965 Linge/Falk #147", u"",
                     u"1:43", "21.95", "", Show + u"7&productid=2405&p=1"},
                },
                plugin);
}

TEST(SattlerCollecting, FurtherResultPages) {
    TSattlerCollectingPlugin plugin;
    ExpectItems(ParseContent(plugin, FixtureLines("sattlercollecting", "search-page2.html")),
                {
                    {u"BBR-356", u"Porsche 356 Speedster Gmünd", u"", u"1:43", "139", "",
                     Show + u"12&productid=356&p=1"},
                    // The availability compares ignoring ASCII letter case only: "STÜCK" is no
                    // known text and changes nothing.
                    {u"9911", u"Porsche 911 Turbo \"Martini\" Präsentation", u"", u"1:12", "2150.5",
                     "", Show + u"3&productid=9911&p=1"},
                },
                plugin);
    // Page three holds a single offer.
    ExpectItems(ParseContent(plugin, FixtureLines("sattlercollecting", "search-page3.html")),
                {{u"18935", u"Porsche 935/78 \"Moby Dick\"", u"", u"1:18", "249", "",
                  Show + u"12&productid=935&p=1"}},
                plugin);
}

// Each notice page gives neither offers nor page links. Each file is parsed with a fresh plugin.
TEST(SattlerCollecting, NoticesEndTheReadingOfAPage) {
    for (const char* file : {"no-results.html", "maintenance.html"}) {
        TSattlerCollectingPlugin plugin;
        EXPECT_TRUE(ParseContent(plugin, FixtureLines("sattlercollecting", file)).empty()) << file;
        EXPECT_EQ(ParsePageList(plugin, FixtureLines("sattlercollecting", file)).Count(), 0);
    }
}

// Only runs of the space character shrink to one space. Tabs are left alone, leading and trailing
// runs become a single space rather than going away, and an empty text stays empty.
TEST(SattlerCollecting, CollapseSpaces) {
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"a   b c", u"a b c"}, {u"  a  ", u" a "}, {u"a\t\tb", u"a\t\tb"}, {u"", u""}};
    for (const auto& [text, collapsed] : cases) {
        EXPECT_EQ(CollapseSpaces(text), collapsed);
    }
}

// The cases show that rewriting touches only the searchtext value: an empty value, a value with
// nothing to encode, or a link without searchtext comes back unchanged, even when another
// parameter holds a space.
TEST(SattlerCollecting, RewritePageLink) {
    const TSattlerCollectingPlugin plugin;
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"list.php?searchtext=a b&page=2", u"list.php?searchtext=a%20b&page=2"},
        {u"list.php?page=2&searchtext=a b", u"list.php?page=2&searchtext=a+b"},
        // German letters arrive as read in the ANSI code page and go out as the shop's bytes.
        {u"list.php?page=2&searchtext=weiЯ", u"list.php?page=2&searchtext=wei%DF"},
        {u"list.php?searchtext=weiЯ&page=2", u"list.php?searchtext=wei%DF&page=2"},
        {u"list.php?searchtext=&page=2", u"list.php?searchtext=&page=2"},
        {u"list.php?searchtext=a&b=1 2", u"list.php?searchtext=a&b=1 2"},
        {u"list.php?page=2", u"list.php?page=2"},
    };
    for (const auto& [link, rewritten] : cases) {
        EXPECT_EQ(plugin.RewritePageLink(link), rewritten) << ToUtf8(link);
    }
}

// After the first maintext_u link, which is skipped, each further link with an href is resolved
// against the site and percent-encoded. Repeats are added once. A table end stops reading once a
// page has been added, so p4 is never read. A lone maintext_u link yields nothing, and class
// maintext is not enough.
TEST(SattlerCollecting, PageLinks) {
    const std::u16string first = u"<a class=maintext_u href=first>x</a>";
    struct Case {
        std::u16string Page;
        TStringList Pages;
    };
    const Case cases[] = {
        {first + u"<a class=maintext_u href='p 2'>2</a><a class=MAINTEXT_U href=p3>3</a>"
                 u"<a class=maintext_u href=p3>3</a></table><a class=maintext_u href=p4>4</a>",
         {Site + u"/p%202", Site + u"/p3"}},
        // Without a page added yet, a table end goes by.
        {first + u"</table><a class=maintext_u>x</a><a href=p1>1</a>"
                 u"<a class=maintext_u href=p2>2</a></td></table><a class=maintext_u href=p4>",
         {Site + u"/p2"}},
        {u"<a class=maintext_u href=p2>2</a></table>", {}},
        {u"<a class=maintext href=first><a class=maintext href=p2>", {}},
    };
    for (const Case& c : cases) {
        // A fresh plugin per case, so page-list state from one case cannot reach the next.
        TSattlerCollectingPlugin plugin;
        EXPECT_EQ(ParsePageList(plugin, TStringList{c.Page}), c.Pages) << ToUtf8(c.Page);
    }
}

// One offer in the shop's layout; each plain block in its own cell.
std::u16string Offer(std::u16string_view title, std::u16string_view link,
                     std::initializer_list<std::u16string_view> blocks) {
    // A title row, then a row with the link cell; the blocks follow as further cells of that row.
    std::u16string offer = u"<tr><td><font class=maintext_bold>" + std::u16string(title) +
                           u"</font></td></tr><tr><td><a href=\"" + std::u16string(link) +
                           u"\"><img src=t.jpg></a></td>";
    for (const std::u16string_view block : blocks) {
        offer += u"<td><font class=maintext>" + std::u16string(block) + u"</font></td>";
    }
    return offer + u"</tr>";
}

// Wraps the offers in one table and parses them with a new plugin.
std::vector<TShopItem> Offers(std::u16string_view body) {
    TSattlerCollectingPlugin plugin;
    return ParseContent(plugin, TStringList{u"<table>" + std::u16string(body) + u"</table>"});
}

// The order-number block must begin with this prefix, including the colon.
const std::u16string Order = u"Bestellnr. / Partnumber: ";

// After the title and the link, the blocks are read in this order: product text, price,
// availability, order number. The price "1,00" always gives one unit.
TEST(SattlerCollecting, Blocks) {
    struct Case {
        std::u16string_view ProductText;
        std::u16string_view Availability;
        std::u16string_view OrderNumber;
        std::u16string_view Scale;
        bool IsAvailable;
        std::u16string_view ShopNumber;
    };
    // Scales: the cut falls before ", " or " (", and a text with neither is kept whole, outer
    // spaces included. Among these cases, only the exact "Zur Zeit nicht verfьgbar." marks an
    // offer unavailable. The number is taken only when the block starts with the prefix and has
    // its colon; the rest is trimmed, so "12345 " gives 12345.
    const Case cases[] = {
        {u"1:43, Resin", u"Stьck", u"Bestellnr. / Partnumber: 12345", u"1:43", true, u"12345"},
        {u"1:18 (limitiert)", u"stЬck", u"Bestellnr. / Partnumber:12345 ", u"1:18", true, u"12345"},
        {u" 1:87 ", u"Zur Zeit nicht verfьgbar.", u"Bestellnr. / Partnumber:", u" 1:87 ", false,
         u""},
        {u"1:43 (a, b)", u"zur zeit nicht verfьgbar.", u"Nr. Bestellnr. / Partnumber: 1", u"1:43",
         true, u""},
        {u"", u"Zur Zeit nicht verfьgbar. ", u"Bestellnr. / Partnumber 1", u"", true, u""},
    };
    for (const Case& c : cases) {
        const auto items = Offers(Offer(u"T", u"show.php?category=1&productid=2",
                                        {c.ProductText, u"1,00", c.Availability, c.OrderNumber}));
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].Scale, c.Scale) << ToUtf8(c.ProductText);
        EXPECT_EQ(items[0].IsAvailable, c.IsAvailable) << ToUtf8(c.Availability);
        EXPECT_EQ(items[0].ShopNumber, c.ShopNumber) << ToUtf8(c.OrderNumber);
        EXPECT_EQ(items[0].Price, TCurrency::FromUnits(1));
    }
}

// The URL is Show plus the category value, "&productid=", the productid value and "&p=1". A
// missing parameter just leaves its value empty, as /shop/index.php shows.
TEST(SattlerCollecting, ItemLinks) {
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"show.php?category=12&productid=4711&p=1", u"12&productid=4711&p=1"},
        {u"show.php?productid=4711", u"&productid=4711&p=1"},
        {u"show.php?category=&productid=", u"&productid=&p=1"},
        {u"/shop/index.php", u"&productid=&p=1"},
    };
    for (const auto& [link, url] : cases) {
        const auto items = Offers(Offer(u"T", link, {u"1:43", u"1,00", u"Stьck", Order + u"1"}));
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].URL, Show + std::u16string(url)) << ToUtf8(link);
    }
}

TEST(SattlerCollecting, BoldTextsThatAreNoTitles) {
    const std::u16string offer =
        Offer(u"Porsche", u"x?category=1&productid=2", {u"1:43", u"1,00", u"Stьck", Order + u"1"});
    // The count and the page line above the list are passed over.
    auto items = Offers(u"<font class=maintext_bold> 3 Produkt(e) gefunden</font>"
                        u"<font class=maintext_bold>Seite 1</font>" +
                        offer);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Name, u"Porsche");

    // A page line between offers leaves an empty row behind.
    items = Offers(offer + u"<font class=maintext_bold>Seite 1</font>" + offer);
    // items[0] and items[2] are the two real offers.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].Name, u"");
    EXPECT_EQ(items[2].Name, u"Porsche");

    // Notices count only before the first offer; later they are titles.
    items = Offers(offer + Offer(u"wartung", u"x?category=1&productid=3",
                                 {u"1:43", u"2,00", u"Stьck", Order + u"2"}));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].Name, u"wartung");
    // Before any offer, the no-results notice ends reading, so the offer after it is lost.
    EXPECT_TRUE(
        Offers(u"<font class=maintext_bold>No searchresults found.</font>" + offer).empty());

    // A title's later text runs overwrite it.
    items = Offers(Offer(u"Porsche<br>  911   Turbo ", u"x?category=1&productid=2",
                         {u"1:43", u"1,00", u"Stьck", Order + u"1"}));
    ASSERT_EQ(items.size(), 1u);
    // Only the last text run of the title counts; "  911   Turbo " is collapsed to single spaces
    // and trimmed.
    EXPECT_EQ(items[0].Name, u"911 Turbo");
}

TEST(SattlerCollecting, AMissingBlockShiftsTheOthers) {
    // Without its product text, the price is read as the scale, and so on; the next offer's
    // blocks then complete this one and that offer is lost.
    const auto items = Offers(
        Offer(u"A", u"x?category=1&productid=1", {u"2,00 EUR", u"Stьck", Order + u"1"}) +
        Offer(u"B", u"x?category=1&productid=2", {u"1:43", u"3,00", u"Stьck", Order + u"2"}));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Name, u"A");
    // "2,00 EUR" is read as product text, and the scale is cut at its comma, giving "2".
    EXPECT_EQ(items[0].Scale, u"2");
    // The availability text "Stьck" is read as the price and holds no amount, so the price stays
    // empty.
    EXPECT_EQ(items[0].Price, TCurrency{});
    // The order-number block lands in the availability slot, and B's "1:43" lands in the
    // order-number slot, where it lacks the prefix.
    EXPECT_EQ(items[0].ShopNumber, u"");
}

TEST(SattlerCollecting, ProductTextEndsWithItsCell) {
    const auto items = Offers(u"<tr><td><font class=maintext_bold>T</font><a href=x>x</a>"
                              u"<font class=maintext>1:43</font> <b>1:18</b></td>"
                              u"<td><font class=maintext>5,00</font></td>");
    // Every text run up to the cell's end stores the scale again; the last one wins.
    ASSERT_EQ(items.size(), 1u);
    // The plain run "1:43" and the bold run "1:18" lie in the same cell, so the later one is kept.
    EXPECT_EQ(items[0].Scale, u"1:18");
    // The price comes from the next cell.
    EXPECT_EQ(items[0].Price, TCurrency::FromUnits(5));
}

} // namespace
} // namespace ortelan::test
