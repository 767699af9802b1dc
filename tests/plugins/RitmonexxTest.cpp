/*
 * Tests the shop plugin on its own. It covers the shop description, search text preparation,
 * parsing of saved result pages into offers and pager links, and small hand-built listings. Those
 * listings pin down how labels, text runs and nested tables steer the parser. Listing wraps a body
 * in the product listing table, which the parser needs before it reads anything, and Offer builds
 * one offer table in the page's layout. PercentDecoded turns the catalogue filter back into text
 * so its meaning can be checked.
 */
#include "plugins/RitmonexxPlugin.h"
#include "support/PluginTestKit.h"
#include "util/Utf16Text.h"

#include <gtest/gtest.h>

namespace ortelan::test {
namespace {

const std::u16string Site = u"http://www.ritmonexx.ru";
// This is the expected prefix of every prepared search text. The phrases table below compares
// PrepareSearchText against it.
const std::u16string Filter =
    u"%D0%BA%D0%B0%D1%82%D0%B0%D0%BB%D0%BE%D0%B3::%D0%B2_%D0%BD%D0%B0%D0%BB%D0%B8%D1%87%D0%B8%D0%B8"
    u"_on,%D0%BE%D1%82_,%D0%B4%D0%BE_,%D0%BA%D0%B0%D1%82%D0%B5%D0%B3%D0%BE%D1%80%D0%B8%D1%8F_,%D0%"
    u"BF%D1%80%D0%BE%D0%B8%D0%B7%D0%B2%D0%BE%D0%B4%D0%B8%D1%82%D0%B5%D0%BB%D1%8C_,%D0%B2%D0%B8%D0%"
    u"B4_columns,%D0%BC%D0%B0%D1%81%D1%88%D1%82%D0%B0%D0%B1_all/";
// Item URLs are resolved against the site root and end with the product id.
const std::u16string Product = Site + u"/product_info.php?products_id=";

// The text whose UTF-8 bytes the escapes stand for.
std::u16string PercentDecoded(std::u16string_view text) {
    // Escapes are gathered as raw bytes and decoded as UTF-8 only at the end, because one Cyrillic
    // letter takes two escaped bytes.
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' needs two characters after it; nearer the end it is copied as it stands.
        if (text[i] == u'%' && i + 2 < text.size()) {
            // std::stoi with base 16 reads the two digits, for example "D0" as 208, and the cast
            // to char keeps that byte.
            const std::string hex{static_cast<char>(text[i + 1]), static_cast<char>(text[i + 2])};
            bytes.push_back(static_cast<char>(std::stoi(hex, nullptr, 16)));
            // This skips the two hex digits; the loop increment then moves past them.
            i += 2;
        } else {
            // Each other character is narrowed to one byte, so only ASCII outside escapes decodes
            // faithfully.
            bytes.push_back(static_cast<char>(text[i]));
        }
    }
    return FromUtf8(bytes);
}

TEST(Ritmonexx, ShopDescription) {
    const TRitmonexxPlugin plugin;
    EXPECT_EQ(plugin.URLTemplate(), Site + u"/%s");
    EXPECT_EQ(plugin.ResourceURL(), Site);
    EXPECT_EQ(plugin.ResourceName(), u"RITMONEXX.RU");
    EXPECT_EQ(plugin.CurrencyKind(), TCurrencyKind::ckRUB);
    EXPECT_EQ(plugin.ColumnCount(), 8);
    EXPECT_EQ(plugin.GetColumnName(2), u"ItemOldPrice");
    // Index 8 is one past the eight columns, so an empty name is expected.
    EXPECT_EQ(plugin.GetColumnName(8), u"");
    // With this false, unavailable offers do not stop reading; they come back with IsAvailable
    // false, as the result pages show.
    EXPECT_FALSE(plugin.BreakIfNotAvailable());
    EXPECT_EQ(PercentDecoded(TRitmonexxPlugin::CatalogueFilter),
              u"каталог::в_наличии_on,от_,до_,категория_,производитель_,вид_columns,масштаб_all/");
    // Spaces become '+', non-ASCII letters become UTF-8 escapes, and '(', '&' and ')' are escaped
    // too, as in "911 (R&D)" giving "911+%28R%26D%29". An empty phrase leaves only the filter.
    const std::pair<std::u16string_view, std::u16string> phrases[] = {
        {u"porsche 911", Filter + u"porsche+911"},
        {u"Порше", Filter + u"%D0%9F%D0%BE%D1%80%D1%88%D0%B5"},
        {u"911 (R&D)", Filter + u"911+%28R%26D%29"},
        {u"", Filter},
    };
    for (const auto& [phrase, prepared] : phrases) {
        EXPECT_EQ(plugin.PrepareSearchText(phrase), prepared);
    }
}

TEST(Ritmonexx, FirstResultPage) {
    TRitmonexxPlugin plugin;
    const TStringList page = FixtureLines("ritmonexx", "search-page1.html");
    const std::u16string search = Site + u"/" + Filter + u"porsche+911";
    // The pager links are absolute URLs carrying only the Latin part of the phrase, so the
    // Cyrillic word is absent.
    EXPECT_EQ(ParsePageList(plugin, page), (TStringList{search + u"?page=2", search + u"?page=3"}));
    // The third offer is returned with availability false; parsing keeps it, while the end-to-end
    // search leaves it out of the view.
    ExpectItems(ParseContent(plugin, page),
                {
                    {u"430065101", u"Porsche 911 Carrera RS 2.7 1973 белый", u"Minichamps", u"1:43",
                     "3250", "", Product + u"1201"},
                    // The special price comes last and wins over the struck-out one.
                    {u"78152", u"Порше 911 GT3 RS (997) зелёный", u"Auto Art", u"1:18", "12690.5",
                     "", Product + u"1388"},
                    {u"MX20304-021", u"Porsche 911 Turbo & Targa «Мартини»", u"Matrix Scale Models",
                     u"1:43", "5900", "", Product + u"1420", false},
                    {u"S4452", u"Porsche 911 Targa 1965 Polizei", u"Spark", u"1:87", "890", "",
                     Product + u"1517"},
                },
                plugin);
}

TEST(Ritmonexx, FurtherResultPages) {
    TRitmonexxPlugin plugin;
    ExpectItems(ParseContent(plugin, FixtureLines("ritmonexx", "search-page2.html")),
                {
                    {u"S5822", u"Porsche 911 RSR #92 24 часа Ле-Мана 2017", u"Spark", u"1:43",
                     "4150", "", Product + u"1733"},
                    {u"", u"Porsche 911 (964) Carrera 4 Полиция Москвы", u"Schuco", u"1:43", "1250",
                     "", Product + u"1802", false},
                },
                plugin);
    // The same plugin parses page three after page two, and only page three's own offer comes
    // back.
    ExpectItems(ParseContent(plugin, FixtureLines("ritmonexx", "search-page3.html")),
                {{u"RLG18086", u"Porsche 935 K3 Kremer 1979", u"Exoto", u"1:18", "15400", "",
                  Product + u"1911"}},
                plugin);
}

// One offer's table inside the listing, its lines after the producer link given whole.
std::u16string Offer(std::u16string_view id, std::u16string_view lines) {
    // One offer's table holds the picture link, the bold title link with the same address, the
    // producer label with its link, and then the caller's lines.
    return u"<table><tr><td><a href=/p" + std::u16string(id) +
           u"><img src=i.jpg></a></td><td>"
           u"<a href=/p" +
           std::u16string(id) + u"><b>Model " + std::u16string(id) +
           u"</b></a><br>Производитель: <a href=/m>Ixo</a><br>" + std::u16string(lines) +
           u"</td></tr></table>";
}

// Each call uses a fresh plugin, so no state carries over between listings.
std::vector<TShopItem> Listing(std::u16string_view body) {
    TRitmonexxPlugin plugin;
    return ParseContent(plugin, TStringList{u"<table class=productListing><tr><td>" +
                                            std::u16string(body) + u"</td></tr></table>"});
}

TEST(Ritmonexx, LinesAfterTheProducer) {
    struct Case {
        std::u16string_view Lines;
        std::u16string_view Scale;
        std::string Price;
        bool Available;
    };
    // With ',' as thousands separator and '.' as decimal, "1,250.00" reads as 1250. After a scale
    // line, "на складе" with spaces trimmed means available, while "На складе" or other text means
    // not. With no scale line the availability stays true.
    const Case cases[] = {
        {u"Масштаб: 1:43<br><font>на складе</font><br>Цена: <b>1,250.00</b>", u"1:43", "1250",
         true},
        {u"Масштаб:1:18<br><font> на складе </font><br>Цена:<br>99.5", u"1:18", "99.5", true},
        {u"Масштаб: 1:43<br><font>На складе</font><br>Цена: <b>10</b>", u"1:43", "10", false},
        {u"Масштаб: 1:43<br><font>под заказ</font><br>Цена: <b>10</b>", u"1:43", "10", false},
        // The availability is the text run right after the scale, whatever it is.
        {u"Масштаб: 1:43<br>\r\n<font>на складе</font><br>Цена: <b>10</b>", u"1:43", "10", false},
        // The price state lasts to the end of the offer: the last text run is the price.
        {u"Масштаб: 1:43<br><font>на складе</font><br>Цена: <b>1,250.00</b> руб.", u"1:43", "0",
         true},
        // The labelled text itself is no price.
        {u"Масштаб: 1:43<br><font>на складе</font><br>Цена: 500", u"1:43", "0", true},
        // Without a scale line the availability is never read.
        {u"<font>под заказ</font><br>Цена: <b>10</b>", u"", "10", true},
    };
    for (const Case& c : cases) {
        const auto items = Listing(Offer(u"1", c.Lines));
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].Scale, c.Scale) << ToUtf8(c.Lines);
        // The price is compared as text, so 1250.00 is expected as "1250".
        EXPECT_EQ(ToUtf8(CurrencyToText(items[0].Price)), c.Price) << ToUtf8(c.Lines);
        EXPECT_EQ(items[0].IsAvailable, c.Available) << ToUtf8(c.Lines);
        // The producer link reads "Ixo" but "IXO" is expected, so the plugin rewrites producer
        // names (also "AUTOART" to "Auto Art" below).
        EXPECT_EQ(items[0].ProducerName, u"IXO");
        EXPECT_EQ(items[0].Name, u"Model 1");
    }
}

// Only the first model code link counts, so K-1 is taken and not K-2, and the article link does
// not become the shop number. Of two producer links after the label, the first is taken. The URL
// comes from the first link, /p1.
TEST(Ritmonexx, LabelsChooseTheLinks) {
    const auto items =
        Listing(u"<table><tr><td><a href=/p1><img src=i.jpg></a><a href=/p1>Model</a>"
                u"<br>Код модели:<a href=/c>K-1</a><br>Артикул: <a href=/x>X-9</a>"
                u"<br>Производитель: \t<a href=/m>AUTOART</a> <a href=/m2>Bburago</a>"
                u"<br>Код модели: <a href=/c>K-2</a></td></tr></table>");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].ShopNumber, u"K-1");
    EXPECT_EQ(items[0].ProducerName, u"Auto Art");
    EXPECT_EQ(items[0].URL, Site + u"/p1");
}

TEST(Ritmonexx, OffersEndWithTheirTable) {
    // A second picture inside an offer starts nothing; a closing table ends the offer, so the
    // next picture starts the next one.
    auto items = Listing(Offer(u"1", u"<img src=flag.gif>Масштаб: 1:43") + Offer(u"2", u""));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Name, u"Model 1");
    EXPECT_EQ(items[0].Scale, u"1:43");
    EXPECT_EQ(items[1].Name, u"Model 2");
    EXPECT_EQ(items[1].URL, Site + u"/p2");

    // Nested tables keep the listing open; only its own closing tag ends reading.
    items =
        Listing(u"<table><tr><td><table><tr><td>Сортировка</td></tr></table></td></tr></table>" +
                Offer(u"1", u"") + u"</td></tr></table><table><tr><td>" + Offer(u"2", u""));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Name, u"Model 1");

    // Nothing before the listing is read.
    TRitmonexxPlugin plugin;
    // An offer's table without the productListing table around it yields nothing.
    EXPECT_TRUE(ParseContent(plugin, TStringList{Offer(u"1", u"")}).empty());
}

// The anchor with only a name is passed over, so the producer's link becomes the title and URL,
// and no producer link is left after the label.
TEST(Ritmonexx, TheFirstLinkWithAnAddressIsTheTitle) {
    const auto items = Listing(u"<table><tr><td><a href=/p5><img src=i.jpg></a><a name=t>Model 5"
                               u"</a><br>Производитель: <a href=/m>Ixo</a></td></tr></table>");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].URL, Site + u"/m");
    EXPECT_EQ(items[0].Name, u"Ixo");
    EXPECT_EQ(items[0].ProducerName, u"");
}

// Only /p%202 is expected. Links with no title, another class, another title or no href are passed
// over, and the third cell's /p3 is not added.
TEST(Ritmonexx, PageLinksOfTheFirstPagerCell) {
    TRitmonexxPlugin plugin;
    EXPECT_EQ(ParsePageList(
                  plugin, TStringList{u"<td><a href=/x class=pageResults>x</a>"
                                      u"<a href=/a class=other title='Страница 9'>a</a></td>"
                                      u"<td><a href='/p 2' class=PAGERESULTS title=' Страница 2 '>2"
                                      u"</a><a href=/next class=pageResults title='Следующая "
                                      u"страница'>&gt;</a><a class=pageResults title=Страница>"
                                      u"</a><a href=/p%202 class=pageResults title=Страница>2</a>"
                                      u"</td><td><a href=/p3 class=pageResults title=Страница>3"
                                      u"</a></td>"}),
              TStringList{Site + u"/p%202"});
    // The next page starts collecting afresh.
    EXPECT_EQ(ParsePageList(plugin, TStringList{u"<a href=/q class=pageResults title=Страница>"}),
              TStringList{Site + u"/q"});
}

} // namespace
} // namespace ortelan::test
