/*
 * Unit tests of the Mini-Koleso plugin: its fixed shop description and search-text encoding,
 * parsing of the stored result pages, and single offers built from chosen parts by Cell and
 * Offers. One plugin object keeps its reading state between ParseContent calls. Tests that check
 * one offer therefore make a fresh plugin each time, while the carry-over tests reuse one and show
 * that ParsePageList clears an offer left open. The page-link test checks which anchors count
 * before the offer table.
 */
#include "plugins/MiniKolesoPlugin.h"
#include "support/PluginTestKit.h"
#include "util/Utf16Text.h"

#include <gtest/gtest.h>

namespace ortelan::test {
namespace {

// Relative links in the pages are joined to this address, as the URL checks below show.
const std::u16string Site = u"http://www.mini-koleso.ru";
const std::u16string Catalog = Site + u"/catalog/";

TEST(MiniKoleso, ShopDescription) {
    const TMiniKolesoPlugin plugin;
    EXPECT_EQ(plugin.URLTemplate(), Site + u"/search/?fr_name=%s");
    EXPECT_EQ(plugin.ResourceURL(), Site + u"/");
    EXPECT_EQ(plugin.ResourceName(), u"MINI-KOLESO.RU");
    EXPECT_EQ(plugin.CurrencyKind(), TCurrencyKind::ckRUB);
    // True here is what makes the end-to-end search stop after the page with an offer that is not
    // available.
    EXPECT_TRUE(plugin.BreakIfNotAvailable());
    EXPECT_EQ(plugin.ColumnCount(), 7);
    EXPECT_EQ(plugin.GetColumnName(0), u"ItemArticle");
    EXPECT_EQ(plugin.GetColumnName(6), u"ItemAvailability");
    // A column index past the last one gives an empty name rather than failing.
    EXPECT_EQ(plugin.GetColumnName(7), u"");
    const std::pair<std::u16string_view, std::u16string_view> phrases[] = {
        {u"порше 911", u"%EF%EE%F0%F8%E5+911"},
        {u"Порше Ёж", u"%CF%EE%F0%F8%E5+%A8%E6"},
        {u"a&b c", u"a%26b+c"},
        {u"", u""},
    };
    // Worked example: "a&b c" becomes "a%26b+c", so the ampersand is escaped and the space becomes
    // a plus; an empty phrase stays empty.
    for (const auto& [phrase, prepared] : phrases) {
        EXPECT_EQ(plugin.PrepareSearchText(phrase), prepared);
    }
}

// Pages 1 to 3 of one search read by one plugin, as the search reads them.
TEST(MiniKoleso, ResultPagesThroughOnePlugin) {
    TMiniKolesoPlugin plugin;
    const TStringList first = FixtureLines("minikoleso", "search-page1.html");
    const std::u16string search = Site + u"/search/?fr_name=%EF%EE%F0%F8%E5+911&page=";
    // Page 1 lists the links to pages 2 and 3 as full addresses on the site.
    EXPECT_EQ(ParsePageList(plugin, first), (TStringList{search + u"2", search + u"3"}));
    ExpectItems(
        ParseContent(plugin, first),
        {
            {u"430065101", u"Porsche 911 Carrera RS 2.7 1973, белый", u"Minichamps", u"1:43",
             "3250", "", Catalog + u"porsche-911-carrera-rs-27-1973-430065101.html"},
            {u"78152", u"Порше 911 GT3 RS (997) зелёный & чёрный", u"Auto Art", u"1:18", "12690.5",
             "", Catalog + u"porsche-911-gt3-rs-997-78152.html"},
            {u"MX20304-021", u"Porsche 911 Targa «Martini»", u"Matrix Scale Models", u"1:43",
             "5900", "", Catalog + u"porsche-911-targa-martini-mx20304.html"},
            {u"S4452", u"Porsche 911 Targa 1965 Polizei Германия", u"Spark", u"1:87", "890", "",
             Catalog + u"porsche-911-targa-1965-polizei-s4452.html"},
        },
        plugin);
    // The same plugin reads page 2; its two offers without a price come back with an empty price
    // and marked as not available.
    ExpectItems(ParseContent(plugin, FixtureLines("minikoleso", "search-page2.html")),
                {
                    {u"S5822", u"Porsche 911 RSR #92 24 часа Ле-Мана 2017", u"Spark", u"1:43",
                     "4150", "", Catalog + u"porsche-911-rsr-92-s5822.html"},
                    {u"450887800", u"Porsche 911 (964) Carrera 4 Полиция", u"Schuco", u"1:43", "",
                     "", Catalog + u"porsche-911-964-carrera-4-450887800.html", false},
                    {u"R137", u"Porsche 356 Speedster 1952", u"Brumm", u"1:43", "", "",
                     Catalog + u"porsche-356-speedster-r137.html", false},
                },
                plugin);
    // Page 3 still parses, although the search itself never loads it.
    ExpectItems(ParseContent(plugin, FixtureLines("minikoleso", "search-page3.html")),
                {{u"RLG18086", u"Porsche 935 K3 Kremer 1979", u"Exoto", u"1:18", "15400", "",
                  Catalog + u"porsche-935-k3-kremer-1979-rlg18086.html"}},
                plugin);
}

// One offer cell; empty parts are left out.
std::u16string Cell(std::u16string_view title, std::u16string_view attributes,
                    std::u16string_view code, std::u16string_view tail) {
    // Every cell starts with the same image link and the producer "Ixo", so each case yields
    // producer "IXO" and the URL Site + "/c/1.html".
    std::u16string cell = u"<td class=productListing-data><a class=image-preview href=/c/1.html>"
                          u"<img src=1.jpg></a><b>Ixo</b>";
    if (!title.empty()) {
        cell += u"<a class='product-list-title product-name' href=/c/1.html>" +
                std::u16string(title) + u"</a>";
    }
    if (!attributes.empty()) {
        cell += u"<div class=product-list-attributes-top>" + std::u16string(attributes) + u"</div>";
    }
    if (!code.empty()) {
        cell += u"<div class=product-list-attributes-bottom><font>" + std::u16string(code) +
                u"</font></div>";
    }
    // The tail carries the price or availability note that ends the offer.
    return cell + std::u16string(tail) + u"</td>";
}

// The cells are wrapped in the productListing table the plugin looks for.
std::vector<TShopItem> Offers(TMiniKolesoPlugin& plugin, std::u16string_view cells) {
    return ParseContent(plugin, TStringList{u"<table class=productListing><tr>" +
                                            std::u16string(cells) + u"</tr></table>"});
}

TEST(MiniKoleso, OfferValues) {
    struct Case {
        std::u16string_view Attributes;
        std::u16string_view Code;
        std::u16string_view Tail;
        std::u16string_view Name;
        std::u16string_view Scale;
        std::u16string_view Article;
        std::string Price;
        bool Available;
    };
    // Worked values: "1 250 руб." gives 1250 and "99,5" gives 99.5; the code "A:12: B-7" gives
    // article "B-7"; "по запросу" gives price 0 but stays available. A second attribute line joins
    // the name ("Model Gulf"), but in case four the third line "b" does not.
    const Case cases[] = {
        {u"Масштаб: 1:43<br>Gulf", u"Код: 12345", u"<span class=cost>1 250 руб.</span>",
         u"Model Gulf", u"1:43", u"12345", "1250", true},
        {u"Масштаб: 1:18 ", u"Код товара: A:12: B-7 ", u"<span class=' COST '>99,5</span>",
         u"Model", u"1:18", u"B-7", "99.5", true},
        {u"Масштаб 1/43", u"12345", u"<span class=cost>по запросу</span>", u"Model", u"43",
         u"12345", "0", true},
        {u"1:43 (10 см)<br>a<br>b", u"Код:", u"<span>Нет в наличии</span>", u"Model a", u"", u"",
         "0", false},
        {u"Масштаб: 1:43", u"Код: 1", u"<span class=soon>Скоро в продаже!</span>", u"Model",
         u"1:43", u"1", "0", false},
    };
    // Each case needs a new plugin, because one plugin would carry an open offer into the next
    // case.
    for (const Case& c : cases) {
        TMiniKolesoPlugin plugin;
        const auto items = Offers(plugin, Cell(u"Model", c.Attributes, c.Code, c.Tail));
        ASSERT_EQ(items.size(), 1u);
        const std::string label = ToUtf8(c.Attributes);
        EXPECT_EQ(items[0].Name, c.Name) << label;
        EXPECT_EQ(items[0].Scale, c.Scale) << label;
        EXPECT_EQ(items[0].ShopNumber, c.Article) << label;
        EXPECT_EQ(ToUtf8(CurrencyToText(items[0].Price)), c.Price) << label;
        EXPECT_EQ(items[0].IsAvailable, c.Available) << label;
        // The producer "Ixo" comes back in capitals.
        EXPECT_EQ(items[0].ProducerName, u"IXO");
        EXPECT_EQ(items[0].URL, Site + u"/c/1.html");
    }
}

TEST(MiniKoleso, NotesMatchOnlyTheirCyrillicLetters) {
    // "Нет в наличии" written otherwise is no note: the offer never ends, so the next cell's
    // values fall into the same row.
    TMiniKolesoPlugin plugin;
    // The first cell's note is in capitals, so it does not close the offer.
    const auto items = Offers(
        plugin, Cell(u"First", u"Масштаб: 1:43", u"Код: 1", u"<span>НЕТ В НАЛИЧИИ</span>") +
                    Cell(u"Second", u"Масштаб: 1:18", u"Код: 2", u"<span class=cost>500</span>"));
    // Only one row: the second cell's price lands on it, but its title, scale and code do not
    // replace the first ones.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Name, u"First");
    EXPECT_EQ(items[0].Scale, u"1:43");
    EXPECT_EQ(items[0].ShopNumber, u"1");
    EXPECT_EQ(items[0].Price, TCurrency::FromUnits(500));
    EXPECT_TRUE(items[0].IsAvailable);
}

TEST(MiniKoleso, AnOfferLeftOpenGoesOnOnTheNextPage) {
    // The title and the reading of an offer outlive the page: an offer without a price at the
    // end of one page takes texts before the next page's first cell, and details without a title
    // extend the last title seen.
    const std::u16string nextPage =
        u"<td class=heading>Скоро в продаже!</td>" +
        Cell(u"", u"Масштаб: 1:43<br>Gulf", u"Код: 7", u"<span class=cost>700</span>");
    TMiniKolesoPlugin plugin;
    // An offer with no price or note is still returned at the end of its page.
    EXPECT_EQ(Offers(plugin, Cell(u"Porsche 917K", u"Масштаб: 1:43", u"Код: 6", u"")).size(), 1u);
    auto items = Offers(plugin, nextPage);
    // The heading note before the first cell gives a row of its own, marked as not available and
    // with no name.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FALSE(items[0].IsAvailable);
    EXPECT_EQ(items[0].Name, u"");
    // The untitled cell extends the title kept from the earlier page with its second attribute
    // line.
    EXPECT_EQ(items[1].Name, u"Porsche 917K Gulf");
    EXPECT_EQ(items[1].ShopNumber, u"7");
    EXPECT_EQ(items[1].Price, TCurrency::FromUnits(700));

    // A fresh plugin reads nothing before the first cell.
    TMiniKolesoPlugin fresh;
    items = Offers(fresh, nextPage);
    ASSERT_EQ(items.size(), 1u);
    // Without a kept title, the empty title plus " Gulf" leaves the leading space, and the heading
    // note before the first cell adds no row.
    EXPECT_EQ(items[0].Name, u" Gulf");
    EXPECT_TRUE(items[0].IsAvailable);
}

// An offer left open at the end of one search's last page is gone when the next search
// begins: its title must not run into the first offer of an unrelated search.
TEST(MiniKoleso, ANewSearchStartsWithNoOfferLeftOpen) {
    const std::u16string nextPage =
        Cell(u"", u"Масштаб: 1:43<br>Gulf", u"Код: 7", u"<span class=cost>700</span>");
    TMiniKolesoPlugin plugin;
    EXPECT_EQ(Offers(plugin, Cell(u"Porsche 917K", u"Масштаб: 1:43", u"Код: 6", u"")).size(), 1u);
    // Reading the page list of the new search is what drops the title left open.
    ParsePageList(plugin, TStringList{nextPage});
    const auto items = Offers(plugin, nextPage);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Name, u" Gulf");
    EXPECT_EQ(items[0].ShopNumber, u"7");
}

TEST(MiniKoleso, PageLinksBeforeTheOfferTable) {
    TMiniKolesoPlugin plugin;
    // Only anchors whose class is list_page in any case and that carry an href count. The space in
    // the href is escaped as %20, "/S?P=3" is dropped as a repeat of "/s?p=3" regardless of case,
    // and links after the productListing table are ignored.
    EXPECT_EQ(ParsePageList(plugin, TStringList{u"<a class=list_page href='/s?p=2 x'>2</a>"
                                                u"<a class=LIST_PAGE href=/s?p=3>3</a>"
                                                u"<a class=list_page>4</a><a href=/s?p=5>5</a>"
                                                u"<a class=list_page href=/S?P=3>3</a>"
                                                u"<table class=productListing>"
                                                u"<a class=list_page href=/s?p=6>6</a>"}),
              (TStringList{Site + u"/s?p=2%20x", Site + u"/s?p=3"}));
    // Without an offer table every link of the page counts.
    EXPECT_EQ(ParsePageList(plugin, TStringList{u"<table><a class=list_page href=/s?p=6>6</a>"}),
              TStringList{Site + u"/s?p=6"});
}

} // namespace
} // namespace ortelan::test
