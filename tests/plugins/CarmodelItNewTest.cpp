#include "plugins/CarmodelItNewPlugin.h"
#include "support/PluginTestKit.h"
#include "util/PageText.h"

#include <gtest/gtest.h>

namespace ortelan::test {
namespace {

const std::u16string Site = u"http://www.carmodel.it";
const std::u16string Search =
    Site + u"/?keyword=ferrari+f40&nuOb=&scale=all&order=0&resultsPerPage=10008&action=FREE";

TEST(CarmodelItNew, ShopDescription) {
    const TCarmodelItNewPlugin plugin;
    EXPECT_EQ(plugin.URLTemplate(),
              Site + u"/?keyword=%s&nuOb=&scale=all&order=0&resultsPerPage=10008&action=FREE");
    EXPECT_EQ(plugin.ResourceURL(), Site + u"/");
    EXPECT_EQ(plugin.ResourceName(), u"CARMODEL.IT");
    EXPECT_EQ(plugin.CurrencyKind(), TCurrencyKind::ckEUR);
    EXPECT_EQ(plugin.UID(), u"{62E95EB6-8D2D-43A3-AB40-4FE1457D854F}");
    EXPECT_EQ(plugin.GetColumnName(7), u"ItemAvailability");
    EXPECT_EQ(plugin.GetColumnName(8), u"");
    const std::pair<std::u16string_view, std::u16string_view> phrases[] = {
        {u"ferrari f40", u"ferrari+f40"},
        {u" a  b ", u"+a++b+"},
        {u"alfa&romeo 1:43 è", u"alfa&romeo+1:43+è"}, // nothing but spaces is changed
    };
    for (const auto& [phrase, prepared] : phrases) {
        EXPECT_EQ(plugin.PrepareSearchText(phrase), prepared);
    }
}

TEST(CarmodelItNew, FirstResultPage) {
    TCarmodelItNewPlugin plugin;
    const TStringList page = FixtureLines("carmodelitnew", "search-page1.html");
    // The shop's navigation links are relative to its site; the "next" link repeats page 2.
    EXPECT_EQ(ParsePageList(plugin, page), (TStringList{Search + u"&page=2", Search + u"&page=3"}));
    ExpectItems(ParseContent(plugin, page),
                {
                    {u"12345", u"Ferrari F40 Competizione red", u"Auto Art", u"1:18", "99.9",
                     "20.1", Site + u"/autoart-ferrari-f40-competizione-p12345.html"},
                    {u"B9311", u"Ferrari 250 GTO 1962 #112 rosso corsa", u"Best Model", u"1:43",
                     "45.5", "", Site + u"/best-ferrari-250-gto-p9311.html"},
                    {u"5544", u"Ferrari & Michelotto F40 GTE Le Mans 1995 bianco/blu", u"Spark",
                     u"1:43", "1099", "151", Site + u"/spark-ferrari-f40-gte-p5544.html"},
                },
                plugin);
}

TEST(CarmodelItNew, FurtherResultPages) {
    TCarmodelItNewPlugin plugin;
    // A product without a link yields nothing; one without a colour gets no title.
    ExpectItems(ParseContent(plugin, FixtureLines("carmodelitnew", "search-page2.html")),
                {
                    {u"2601", u"Ferrari F40 1987 red", u"Bburago", u"1:24", "24.9", "",
                     Site + u"/bburago-ferrari-f40-p2601.html"},
                    {u"4321", u"", u"Hot Wheels Elite", u"1:18", "89", "",
                     Site + u"/hotwheels-ferrari-f40-p4321.html"},
                },
                plugin);
    ExpectItems(ParseContent(plugin, FixtureLines("carmodelitnew", "search-page3.html")),
                {{u"1122", u"Ferrari F40 Rally Sanremo rosso", u"IXO", u"1:43", "29.5", "5.5",
                  Site + u"/ixo-ferrari-f40-p1122.html"}},
                plugin);
}

std::vector<TShopItem> Products(std::string_view body) {
    TCarmodelItNewPlugin plugin;
    return ParseContent(plugin, BytesToLines(body));
}

std::string Product(std::string_view inner) {
    return "<div class=product><a href=/p1.html>x</a>" + std::string(inner) + "</div>\r\n";
}

TEST(CarmodelItNew, TitleFromBrandDescriptionAndColour) {
    const std::pair<std::string, std::u16string_view> cases[] = {
        {"<div class=description-2><b>Ferrari</b> - F40</div><div class=model-color>red</div>",
         u"Ferrari F40 red"},
        // Every run of the bold brand, only the first run after it.
        {"<div class=description-2><b>Alfa <i>Romeo</i></b> Giulia<br>TZ</div>"
         "<div class=model-color>-rosso</div>",
         u"Alfa Romeo Giulia rosso"},
        // A line break right after the brand is the run the description takes.
        {"<div class=description-2><b>Ferrari</b>\r\n<br>F40</div><div class=model-color>red</div>",
         u"Ferrari red"},
        // An empty part adds no space.
        {"<div class=description-2><b> </b>-  F40 </div><div class=model-color>red</div>",
         u"F40 red"},
        // Text before the brand starts the title afresh.
        {"<div class=model-color>red</div><div class=description-2> <b>Ferrari</b> F40</div>"
         "<div class=model-color>blu</div>",
         u"Ferrari F40 blu"},
        {"<div class=model-color>red</div><div class=description-2><b>Ferrari</b> F40</div>",
         u"red"},
        // The title is stored only when the colour arrives.
        {"<div class=description-2><b>Ferrari</b> F40</div>", u""},
        {"<div class=description-2><b>Ferrari</b> F40</div><div class=model-color></div>", u""},
        {"<div class=description-2><b>Ferrari</b> F40</div><div class=model-color> </div>",
         u"Ferrari F40"},
    };
    for (const auto& [inner, title] : cases) {
        const auto items = Products(Product(inner + "<span class=scale>1/43</span>"));
        ASSERT_EQ(items.size(), 1u) << inner;
        EXPECT_EQ(items[0].Name, title) << inner;
    }
}

TEST(CarmodelItNew, ValuesOfTheBlock) {
    const auto items = Products(Product(
        "<span class=' scale '> 1/18 </span><span class=MODEL-TRADEMARK-2> minichamps </span>"
        "<div class=model-id>Codice: <i>x</i><b> 436 </b></div><div class=model-code>99</div>"
        "<span class=on-offer>EUR 1 234.5</span><span class=old-price-2>n/a</span>"));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Scale, u"1:18");
    EXPECT_EQ(items[0].ProducerName, u"Minichamps");
    EXPECT_EQ(items[0].ShopNumber, u"436");
    EXPECT_EQ(items[0].Price, TCurrency::FromRaw(12345000));
    EXPECT_EQ(items[0].Discount, TCurrency{});   // an old price without a number gives none
    EXPECT_EQ(items[0].URL, Site + u"/p1.html"); // taken from the site's root
    EXPECT_TRUE(items[0].IsAvailable);
}

TEST(CarmodelItNew, BothPricesGiveTheDiscount) {
    struct Case {
        std::string Prices;
        std::int64_t Price;    // ten-thousandths
        std::int64_t Discount; // ten-thousandths
    };
    const Case cases[] = {
        {"<span class=old-price-2>120.00</span><span class=on-offer>99.90</span>", 999000, 201000},
        {"<span class=on-offer>99.90</span><span class=old-price-2>120.00</span>", 999000, 201000},
        {"<div class=list-price-4>45.50</div>", 455000, 0},
        // The later price wins.
        {"<div class=list-price-4>45.50</div><span class=on-offer>40</span>", 400000, 0},
        {"<span class=old-price-2>50</span><div class=list-price-4>&euro; 45,50</div>", 450000,
         50000},
        {"<span class=old-price-2>50</span><span class=on-offer>-</span>", 0, 0},
    };
    for (const Case& c : cases) {
        const auto items = Products(Product(c.Prices));
        ASSERT_EQ(items.size(), 1u) << c.Prices;
        EXPECT_EQ(items[0].Price, TCurrency::FromRaw(c.Price)) << c.Prices;
        EXPECT_EQ(items[0].Discount, TCurrency::FromRaw(c.Discount)) << c.Prices;
    }
}

TEST(CarmodelItNew, ProductBlocksAndRows) {
    // Spans and divs count only after the block's first link.
    auto items = Products("<div class=product><span class=scale>1/43</span>"
                          "<a href=' /a.html '>a</a><span class=scale>1/18</span></div>");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Scale, u"1:18");
    EXPECT_EQ(items[0].URL, Site + u"/a.html");

    // Nested divs do not end a block; the div that closes it does, and the next block takes the
    // next row. Values outside any block are not read.
    items = Products("<span class=scale>1/87</span>" +
                     Product("<div><div><span class=scale>1/43</span></div></div>"
                             "<span class=model-trademark-2>Norev</span>") +
                     "<span class=model-trademark-2>Outside</span>" +
                     Product("<span class=scale>1/12</span>"));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Scale, u"1:43");
    EXPECT_EQ(items[0].ProducerName, u"Norev");
    EXPECT_EQ(items[1].Scale, u"1:12");
    EXPECT_EQ(items[1].ProducerName, u"");

    // A block without a link stores nothing: before the first row it takes no row, after it it
    // leaves an empty one behind.
    const std::string linkless = "<div class=product><span class=scale>1/43</span></div>";
    items = Products(linkless + Product("<span class=scale>1/18</span>") + linkless +
                     Product("<span class=scale>1/24</span>"));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].Scale, u"1:18");
    EXPECT_EQ(items[1].Scale, u"");
    EXPECT_EQ(items[1].URL, u"");
    EXPECT_EQ(items[2].Scale, u"1:24");
}

TEST(CarmodelItNew, PageNavigationLinks) {
    struct Case {
        std::string Page;
        TStringList Pages;
    };
    const std::string a = "<a class=pageNavigationLink href=";
    const Case cases[] = {
        // Relative links are made addresses on the shop's site; absolute ones stay as written.
        {"<td>" + a + "'/?keyword=x&page=2'>2</a>" + a + "'?keyword=x&page=3'>3</a>" + a +
             "'http://www.carmodel.it/?keyword=x&page=4'>4</a>" + a +
             "'HTTP://WWW.CARMODEL.IT/?keyword=x&page=2'>2</a></td>",
         {Site + u"/?keyword=x&page=2", Site + u"/?keyword=x&page=3",
          Site + u"/?keyword=x&page=4"}},
        {"<td>" + a + "'/?keyword=a b&page=2'>2</a></td>", {Site + u"/?keyword=a%20b&page=2"}},
        // Only the cell that holds the first link ends the collection.
        {"<td>Pagine</td><td>" + a + "/p2>2</a></td><td>" + a + "/p3>3</a></td>", {Site + u"/p2"}},
        // The class is compared untrimmed here; a link needs its href.
        {"<td><a class=' pageNavigationLink' href=/p2>2</a><a class=PAGENAVIGATIONLINK>3</a>"
         "<a href=/p4>4</a></td>",
         {}},
    };
    for (const Case& c : cases) {
        TCarmodelItNewPlugin plugin;
        EXPECT_EQ(ParsePageList(plugin, BytesToLines(c.Page)), c.Pages) << c.Page;
    }
}

TEST(CarmodelItNew, PageListFlagsStartAfreshOnEveryPage) {
    TCarmodelItNewPlugin plugin;
    ParsePageList(plugin, BytesToLines("<td><a class=pageNavigationLink href=/p2>2</a></td>"));
    EXPECT_EQ(
        ParsePageList(plugin, BytesToLines("</td><a class=pageNavigationLink href=/p3>3</a>")),
        TStringList{Site + u"/p3"});
}

} // namespace
} // namespace ortelan::test
