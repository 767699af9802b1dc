#include "plugins/ModelissimoPlugin.h"
#include "support/PluginTestKit.h"
#include "util/Utf16Text.h"

#include <gtest/gtest.h>

namespace ortelan::test {
namespace {

// The host's root: a relative link is taken from there, not from the shop's folder.
const std::u16string Root = u"https://ssl.kundenserver.de";
const std::u16string Script = Root + u"/modelissimo.de/Mitte.php4";
const std::u16string Detail = Script + u"?SeiteAnzeigen=1&a=1&Ident=8249061737&Detail=";

TEST(Modelissimo, ShopDescription) {
    const TModelissimoPlugin plugin(424242);
    EXPECT_EQ(plugin.URLTemplate(), Script + u"?SeiteAnzeigen=1&a=1&Ident=424242&suchen=%s");
    EXPECT_EQ(plugin.ResourceURL(), u"http://modelissimo.de");
    EXPECT_EQ(plugin.ResourceName(), u"MODELISSIMO.DE");
    EXPECT_EQ(plugin.CurrencyKind(), TCurrencyKind::ckEUR);
    EXPECT_EQ(plugin.ColumnCount(), 7);
    EXPECT_EQ(plugin.GetColumnName(6), u"ItemURL");
    EXPECT_EQ(plugin.GetColumnName(7), u"");
    EXPECT_EQ(plugin.GetTranslatorClass(2), nullptr);
    EXPECT_NE(plugin.GetTranslatorClass(3), nullptr);

    const std::pair<std::u16string_view, std::u16string_view> phrases[] = {
        {u"porsche 911", u"porsche%20911"},
        {u"Kübelwagen weiß", u"K%FCbelwagen%20wei%DF"},
        {u"a+b (c)", u"a+b%20%28c%29"},
        {u"Ж", u"%3F"}, // not in Windows-1252
    };
    for (const auto& [phrase, prepared] : phrases) {
        EXPECT_EQ(plugin.PrepareSearchText(phrase), prepared);
    }
}

TEST(Modelissimo, SessionIdentIsDrawnOncePerPlugin) {
    const TModelissimoPlugin plugin;
    EXPECT_GE(plugin.SessionID(), 0);
    EXPECT_EQ(plugin.URLTemplate(), plugin.URLTemplate());
    EXPECT_EQ(plugin.URLTemplate(), Script + u"?SeiteAnzeigen=1&a=1&Ident=" +
                                        FromAscii(std::to_string(plugin.SessionID())) +
                                        u"&suchen=%s");
}

TEST(Modelissimo, FirstResultPage) {
    TModelissimoPlugin plugin(424242);
    const TStringList page = FixtureLines("modelissimo", "search-page1.html");
    const std::u16string search = u"&a=1&Ident=424242&suchen=porsche%20911%20wei%DF";
    EXPECT_EQ(ParsePageList(plugin, page), (TStringList{Script + u"?SeiteAnzeigen=2" + search,
                                                        Script + u"?SeiteAnzeigen=3" + search}));
    ExpectItems(ParseContent(plugin, page),
                {
                    {u"400061", u"Porsche 911 Carrera RS 2.7 weiß", u"Minichamps", u"1:43", "49.95",
                     "10", Detail + u"400061"},
                    {u"78152", u"Porsche 911 GT3 RSR Le Mans 2004", u"Auto Art", u"1:18", "189", "",
                     Detail + u"78152"},
                    {u"450001", u"VW Kübelwagen Typ 82 & Anhänger", u"Schuco", u"1:43", "34.9", "",
                     Detail + u"450001"},
                    {u"9120", u"Porsche 911 - Typenkompass", u"Delius Klasing", u"", "9.95", "",
                     Detail + u"9120"},
                    {u"2077", u"Porsche 911 RSR #92", u"Spark Models", u"1:43", "39.9", "4.6",
                     Detail + u"2077"},
                },
                plugin);
}

TEST(Modelissimo, FurtherResultPages) {
    TModelissimoPlugin plugin(424242);
    // The price before the page's first numbered anchor belongs to no offer.
    ExpectItems(ParseContent(plugin, FixtureLines("modelissimo", "search-page2.html")),
                {
                    {u"318", u"Porsche 804 Grand Prix Rouen 1962", u"Brumm", u"1:43", "27.5", "",
                     Detail + u"318"},
                    {u"16402", u"Porsche 911 Targa orange", u"Herpa", u"1:87", "9.5", "2.5",
                     Detail + u"16402"},
                },
                plugin);
    ExpectItems(ParseContent(plugin, FixtureLines("modelissimo", "search-page3.html")),
                {{u"43155", u"Porsche 911 SC Safari Rallye 1978", u"Neo Scale Models", u"1:43",
                  "64.95", "", Detail + u"43155"}},
                plugin);
}

TEST(Modelissimo, SplitTitle) {
    struct Case {
        std::u16string_view Title;
        std::u16string_view Name;
        std::u16string_view Producer;
        std::u16string_view Scale;
    };
    const Case cases[] = {
        {u"Minichamps Strassenfahrzeuge Porsche 911 MaЯstab 1:43", u"Porsche 911", u"Minichamps",
         u"1:43"},
        // Whichever category comes first splits the title.
        {u"Ixo Strassen-Fahrzeuge Opel Strassenfahrzeuge MaЯstab 1:43", u"Opel Strassenfahrzeuge",
         u"Ixo", u"1:43"},
        {u"Ixo Strassenfahrzeuge Opel Strassen-Fahrzeuge MaЯstab 1:43", u"Opel Strassen-Fahrzeuge",
         u"Ixo", u"1:43"},
        // "LKW + Busse" comes before "LKW und Busse" in the list, but position decides.
        {u"Herpa LKW und Busse MAN LKW + Busse", u"MAN LKW + Busse", u"Herpa", u""},
        {u"Minichamps DTM Audi A4 MaЯstab: 1:43", u"Audi A4", u"Minichamps", u":"},
        {u"Spark Le Mans Porsche MaЯstab   1:43 (Resin)", u"Porsche", u"Spark", u"1:43"},
        {u"Spark Le Mans Porsche MaЯstab 1/43", u"Porsche", u"Spark", u"143"},
        {u"Spark Le Mans Porsche MaЯstab", u"Porsche", u"Spark", u""},
        // A title beginning with a category, without one, or with it only after the scale word
        // stays whole.
        {u"Rennsport Porsche 956 MaЯstab 1:43", u"Rennsport Porsche 956 MaЯstab 1:43", u"",
         u"1:43"},
        {u" Porsche 956 MaЯstab 1:18 ", u" Porsche 956 MaЯstab 1:18 ", u"", u"1:18"},
        {u"Porsche 956 MaЯstab 1:43 Rennsport", u"Porsche 956 MaЯstab 1:43 Rennsport", u"",
         u"1:43"},
        // Nothing between category and scale word: the whole title, the producer kept.
        {u"Ixo Rennsport MaЯstab 1:43", u"Ixo Rennsport MaЯstab 1:43", u"Ixo", u"1:43"},
        {u"", u"", u"", u""},
    };
    for (const Case& c : cases) {
        const auto parts = TModelissimoPlugin::SplitTitle(c.Title);
        EXPECT_EQ(parts.Name, c.Name) << ToUtf8(c.Title);
        EXPECT_EQ(parts.Producer, c.Producer) << ToUtf8(c.Title);
        EXPECT_EQ(parts.Scale, c.Scale) << ToUtf8(c.Title);
    }
}

std::vector<TShopItem> Offers(std::u16string_view body) {
    TModelissimoPlugin plugin(1);
    return ParseContent(plugin, TStringList{std::u16string(body)});
}

TEST(Modelissimo, TitleBlockRuns) {
    // Runs after the first: a publisher, a book title, anything else takes the scale back.
    const auto items =
        Offers(u"<a name=1></a><div class=ArtikelHaupt>Ixo Rally Lancia Stratos MaЯstab 1:43"
               u"<br>\r\n</div>"
               u"<a name=2></a><div class=ArtikelHaupt>Zeitschrift<br>Titel:  Heft 3<br>"
               u"Verlag: minichamps <b>x</b></div>");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Name, u"Lancia Stratos");
    EXPECT_EQ(items[0].ProducerName, u"IXO");
    EXPECT_EQ(items[0].Scale, u"");
    EXPECT_EQ(items[1].Name, u" Heft 3");
    EXPECT_EQ(items[1].ProducerName, u"minichamps "); // untrimmed, so no table key
}

TEST(Modelissimo, AnchorsGateTheBlocks) {
    // An anchor whose name is no number shuts its blocks out, but its row stays behind empty.
    const auto items = Offers(u"<div class=preisgross>1,00</div>"
                              u"<a name=7></a><div class=preisgross>2,00</div>"
                              u"<a name=top></a><div class=preisgross>3,00</div>"
                              u"<a name=8></a><div class=preisgross>4,00<div>5,00</div>6,00</div>"
                              u"<a href=x name=''></a><div class=preisgross>7,00</div>");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].Price, TCurrency::FromUnits(2));
    EXPECT_EQ(items[1].Price, TCurrency{});
    EXPECT_EQ(items[1].Name, u"");
    // A div without class changes nothing; the first closing div ends the block.
    EXPECT_EQ(items[2].Price, TCurrency::FromUnits(7));
}

TEST(Modelissimo, ArticleNumbers) {
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"Artikelnummer: 12345", u"12345"},
        {u"Art.-Nr. 1 234", u"1234"},
        {u"12,50", u"0"},
        {u"ohne", u"0"},
        {u"99999999999", u"0"},
    };
    for (const auto& [text, article] : cases) {
        const auto items =
            Offers(u"<a name=5></a><div class=artikelnummer>" + std::u16string(text) + u"</div>");
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].ShopNumber, article);
        EXPECT_EQ(items[0].URL, Detail + std::u16string(article));
    }
}

TEST(Modelissimo, PageLinks) {
    const std::u16string heading = u"<span class=h4>Weitere Modelle finden</span>";
    struct Case {
        std::u16string Page;
        TStringList Pages;
    };
    const Case cases[] = {
        {heading + u"<a href=p1>1</a> <a href=p2>2</a> | <a href=p3>3</a>",
         {Root + u"/p2", Root + u"/p3"}},
        {heading + u"<a href=p2>2</a><a href=w>weiter</a><a href=p3>3</a>", {Root + u"/p2"}},
        {heading + u"<a href=p2>2</a><a name=1></a><a href=p3>3</a>", {Root + u"/p2"}},
        {heading + u"<a href=p2>-4</a><a href=p3>3</a>", {Root + u"/p3"}},
        {heading + u"<a>2</a><a href=p3>3</a>", {Root + u"/p3"}},
        {u"<span class=h4>Weitere Modelle finden:</span><a href=p2>2</a>", {Root + u"/p2"}},
        {u"<span class=h4> Weitere Modelle finden</span><a href=p2>2</a>", {}},
        {u"<span class=h4></span>Weitere Modelle finden<a href=p2>2</a>", {Root + u"/p2"}},
        {u"<span class=h5>Weitere Modelle finden</span><a href=p2>2</a>", {}},
        {u"<a href=p2>2</a>", {}},
    };
    for (const Case& c : cases) {
        TModelissimoPlugin plugin(1);
        EXPECT_EQ(ParsePageList(plugin, TStringList{c.Page}), c.Pages) << ToUtf8(c.Page);
    }
}

TEST(Modelissimo, WaitingForPageLinksCarriesOverToTheNextPageListPass) {
    TModelissimoPlugin plugin(1);
    EXPECT_EQ(
        ParsePageList(plugin, TStringList{u"<span class=h4>Weitere Modelle finden</span>"}).Count(),
        0);
    EXPECT_EQ(ParsePageList(plugin, TStringList{u"<a href=p2>2</a>"}), TStringList{Root + u"/p2"});
}

} // namespace
} // namespace ortelan::test
