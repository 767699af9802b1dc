#include "plugins/FoxtoysPlugin.h"
#include "support/PluginTestKit.h"
#include "util/CodePage.h"
#include "util/Recoding.h"
#include "util/Utf16Text.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace ortelan::test {
namespace {

const std::u16string Site = u"http://www.foxtoys.cz";
const std::u16string Detail = Site + u"/inshop/scripts/detail.asp?ProductID=";

TEST(Foxtoys, ShopDescription) {
    const TFoxtoysPlugin plugin;
    EXPECT_EQ(plugin.URLTemplate(), Site + u"/inshop/scripts/price_list.asp?Page=1&Search=%s");
    EXPECT_EQ(plugin.ResourceURL(), Site + u"/");
    EXPECT_EQ(plugin.ResourceName(), u"FOXTOYS.CZ");
    EXPECT_EQ(plugin.CurrencyKind(), TCurrencyKind::ckEUR);
    EXPECT_EQ(plugin.UID(), u"{FFB9BD8D-375B-4800-B7FD-CEC8ADF06F34}");
    const std::u16string_view columnNames[] = {
        u"ItemName",    u"ItemPrice", u"ItemScale",        u"ProducerName",
        u"ItemArticle", u"ItemURL",   u"ItemAvailability", u""};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(plugin.GetColumnName(i), columnNames[i]) << i;
        EXPECT_EQ(plugin.IsProducerColumn(i), i == 3) << i;
    }
}

TEST(Foxtoys, OneAuxiliaryPageSwitchesTheShopToEnglish) {
    const TFoxtoysPlugin plugin;
    EXPECT_EQ(plugin.AuxPageCount(), 1);
    EXPECT_EQ(plugin.GetAuxPageURL(0), Site + u"/inshop/scripts/shop_NF.asp?Lang=english");
    for (const int index : {-1, 1, 2}) {
        try {
            plugin.GetAuxPageURL(index);
            ADD_FAILURE() << index;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "Out of bounds");
        }
    }
}

TEST(Foxtoys, SearchTextIsPercentEncodedInWindows1250) {
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"škoda", u"%9Akoda"},
        {u"Tatra 603 Žlutá", u"Tatra%20603%20%8Elut%E1"},
        {u"ČZ 1:43 (ř)", u"%C8Z%201%3A43%20%28%F8%29"},
        {u"a+b", u"a+b"},
        {u"Москва", u"%3F%3F%3F%3F%3F%3F"}, // not in the shop's code page
        {u"", u""},
    };
    const TFoxtoysPlugin plugin;
    for (const auto& [phrase, prepared] : cases) {
        EXPECT_EQ(plugin.PrepareSearchText(phrase), prepared) << ToUtf8(phrase);
    }
}

TEST(Foxtoys, FirstResultPage) {
    TFoxtoysPlugin plugin;
    const TStringList page = FixtureLines("foxtoys", "search-page1.html");
    // Only the "pageSel" links of the first pager, with "&amp;" read as "&".
    EXPECT_EQ(ParsePageList(plugin, page),
              (TStringList{Site + u"/inshop/scripts/price_list.asp?Page=2&Search=%9Akoda",
                           Site + u"/inshop/scripts/price_list.asp?Page=3&Search=%9Akoda"}));
    ExpectItems(ParseContent(plugin, page),
                {
                    {u"ABR143-011", u"Škoda Octavia Combi RS červená", u"Abrex", u"1:43", "1299",
                     "", Detail + u"4711"},
                    {u"FOX-1000", u"Škoda 1000 MB & přívěs bílá/modrá", u"Foxtoys", u"1:43", "24.9",
                     "", Detail + u"4720", false},
                    {u"KD-603", u"Tatra 603 Škoda Design šedá metalíza", u"Kaden Praha", u"1:18",
                     "89", "", Detail + u"5102"},
                },
                plugin);
}

TEST(Foxtoys, FurtherResultPages) {
    TFoxtoysPlugin plugin;
    // A scale text with a space before "1:" or none after it gives no scale; the not-in-store
    // icon is recognised by the start of its file name, in its own letter case; the price may
    // follow a "Cena" label.
    ExpectItems(
        ParseContent(plugin, FixtureLines("foxtoys", "search-page2.html")),
        {
            {u"IXO-V3S", u"Praga V3S valník", u"IXO", u"", "1049.5", "", Detail + u"6001", false},
            {u"ABR118-2", u"Škoda Felicia Cabrio světle modrá", u"Abrex", u"", "15", "",
             Detail + u"6002"},
        },
        plugin);
    ExpectItems(ParseContent(plugin, FixtureLines("foxtoys", "search-page3.html")),
                {{u"DA-110R", u"Škoda 110 R Rallye oranžová", u"Abrex", u"1:43", "32.5", "",
                  Detail + u"7007"}},
                plugin);
}

// The shop's bytes: what a test writes in true characters arrives as Windows-1250 read in the
// ANSI code page.
std::u16string ShopBytes(std::u16string_view text) {
    return RecodeToAnsi(text, cpWindows1250);
}

std::vector<TShopItem> Offers(std::u16string_view body) {
    TFoxtoysPlugin plugin;
    return ParseContent(plugin,
                        TStringList{ShopBytes(u"<form name=form1>" + std::u16string(body))});
}

// One offer with the given description lines and no other blocks.
std::u16string Offer(std::u16string_view lines) {
    return u"<h2><a href=/d?1>T</a></h2><div class=obrazek><img src=t.jpg></div>"
           u"<div class=popis><p class=priznaky></p>" +
           std::u16string(lines) + u"</div>";
}

TEST(Foxtoys, TheColourIsAppendedToTheTitle) {
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"<p>Barva: červená</p>", u"T červená"},
        {u"<p>Barva: 2. modrá</p>", u"T modrá"},
        {u"<p>Barva 2x: modrá</p>", u"T x: modrá"},
        {u"<p>Barva:</p>", u"T "},
        {u"<p>Color: red</p>", u"T"},
        {u"<p> barva: red</p>", u"T"},
    };
    for (const auto& [colour, title] : cases) {
        const auto items = Offers(Offer(u"<p>Výrobce: <b>Ixo</b></p>" + std::u16string(colour)));
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].Name, title) << ToUtf8(colour);
        EXPECT_EQ(items[0].ProducerName, u"IXO");
    }
}

TEST(Foxtoys, ALabelsValueIsTheNextTextRun) {
    // A whitespace run between label and value stores an empty value; with the value in the
    // label's own run, the next run is taken for it, whatever it holds.
    const auto items = Offers(Offer(u"<p>Katalogové číslo:<span> </span><b>X1</b><br>"
                                    u"Výrobce: Ixo<br>Cena:<b>1,234.56 EUR</b></p>"));
    ExpectItems(items, {{u"", u"T", u"Cena:", u"", "", "", Site + u"/d?1"}}, TFoxtoysPlugin());
}

TEST(Foxtoys, ScaleTexts) {
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"1:43 Osobní", u"1:43"},  {u"Modely 1:43 x", u""}, {u"1:18", u""},
        {u"Scale1:87 H0", u"1:87"}, {u"1:43\tx", u"1:43"}, // a tab reads as a space
        {u"Osobní", u""},
    };
    for (const auto& [link, scale] : cases) {
        const auto items =
            Offers(u"<h2><a href=/d?1>T</a></h2><div class=cesta><a href=/c>" +
                   std::u16string(link) + u"</a></div>" + u"<div class=popis></div>");
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].Scale, scale) << ToUtf8(link);
    }
}

TEST(Foxtoys, AvailabilityIcons) {
    struct Case {
        std::u16string_view Properties;
        bool Available;
    };
    const Case cases[] = {
        {u"<p class=priznaky><img src=/i/NotInStore.gif></p>", false},
        {u"<p class=PRIZNAKY><img src=/i/Akce.gif><img src='C:\\i\\NotInStore2.png'></p>", false},
        {u"<p class=priznaky><img src=x:NotInStoreX></p>", false},
        {u"<p class=priznaky><img src=/NotInStore/in.gif></p>", true},
        {u"<p class=priznaky><img src=/i/notinstore.gif></p>", true},
        {u"<p class=priznaky><img alt=NotInStore></p>", true},
        // Only the first paragraph after the picture may hold the icons.
        {u"<p>x</p><p class=priznaky><img src=/i/NotInStore.gif></p>", true},
    };
    for (const Case& c : cases) {
        const auto items = Offers(u"<h2><a href=/d?1>T</a></h2><div class=obrazek><img src=t>"
                                  u"</div><div class=popis>" +
                                  std::u16string(c.Properties) + u"</div>");
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].IsAvailable, c.Available) << ToUtf8(c.Properties);
    }
}

TEST(Foxtoys, OffersStartInFormOneAndEndWithTheirDescription) {
    TFoxtoysPlugin plugin;
    const std::u16string offer1 = u"<h2><a href=/d?1>One</a></h2><div class=popis>"
                                  u"<div class=koupit-kat>1.00</div></div>";
    const std::u16string offer2 = u"<h2><a>Two</a></h2><div class=popis><div>x</div>"
                                  u"<div class=koupit-kat>2.00</div></div>";
    // Before "Form1" nothing counts; a second form does not end the offers.
    auto items = ParseContent(plugin, TStringList{u"<h2><a href=/d?0>Zero</a></h2>"
                                                  u"<div class=popis></div><form name=search>"
                                                  u"<form name=Form1>" +
                                                  offer1 + u"<form name=x>" + offer2});
    ExpectItems(
        items,
        {{u"", u"One", u"", u"", "1", "", Site + u"/d?1"}, {u"", u"Two", u"", u"", "2", "", u""}},
        plugin);
    EXPECT_TRUE(ParseContent(plugin, TStringList{offer1}).empty());
}

TEST(Foxtoys, AnOpenDescriptionHoldsOffTheNextOffer) {
    // Without the close of its description, the next heading is no new offer: its title link
    // is no longer taken.
    const auto items = Offers(u"<h2><a href=/d?1>One</a></h2><div class=popis><div>"
                              u"<h2><a href=/d?2>Two</a></h2></div>");
    ExpectItems(items, {{u"", u"", u"", u"", "", "", Site + u"/d?1"}}, TFoxtoysPlugin());
}

TEST(Foxtoys, PagerLinks) {
    const std::pair<std::u16string_view, TStringList> cases[] = {
        {u"<div class=paging><a class=pageSel href='/p?a=1&amp;b=2&amp;amp;c'>2</a>"
         u"<a class=pagesel href=/p?3>3</a><a href=/p?4>4</a><a class=pageSel>5</a></div>",
         {Site + u"/p?a=1&b=2&amp;c", Site + u"/p?3"}},
        // The first "/div" after the pager began ends it; links before it do not count.
        {u"<a class=pageSel href=/p?0>0</a><div class=paging><div class=x>"
         u"<a class=pageSel href=/p?1>1</a></div><a class=pageSel href=/p?2>2</a></div>",
         {Site + u"/p?1"}},
        {u"<div class=paging></div><div class=paging><a class=pageSel href=/p?1>1</a></div>", {}},
        {u"<div><a class=pageSel href=/p?1>1</a></div>", {}},
    };
    for (const auto& [html, pages] : cases) {
        TFoxtoysPlugin plugin;
        EXPECT_EQ(ParsePageList(plugin, TStringList{std::u16string(html)}), pages) << ToUtf8(html);
    }
}

} // namespace
} // namespace ortelan::test
