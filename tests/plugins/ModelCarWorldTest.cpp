#include "plugins/ModelCarWorldPlugin.h"
#include "support/PluginTestKit.h"
#include "util/PageText.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace ortelan::test {
namespace {

const std::u16string Site = u"http://www.modelcarworld.de";
const std::u16string Search =
    Site + u"/relaunch/shopsearch.php?sort=STOCK&f=*NR,*TYP,*MARKE,*HERSTELLER";
const std::u16string Item = Site + u"/relaunch/shopartic.php?f=NR&c=";

TEST(ModelCarWorld, ShopDescription) {
    const TModelCarWorldPlugin plugin;
    EXPECT_EQ(plugin.URLTemplate(), Search + u"&start=1&dif=10000&c=%s");
    EXPECT_EQ(plugin.ResourceURL(), Site + u"/relaunch/index.php?language=ru");
    EXPECT_EQ(plugin.ResourceName(), u"MODELCARWORLD.DE");
    EXPECT_EQ(plugin.CurrencyKind(), TCurrencyKind::ckEUR);
    EXPECT_EQ(plugin.UID(), u"{ACD96F9F-2EDF-402F-9836-9C0250D78C71}");
    EXPECT_EQ(plugin.PrepareSearchText(u"porsche 911 Ä+(x)"), u"porsche%20911%20%C3%84+%28x%29");
    EXPECT_EQ(plugin.GetColumnName(3), u"ProducerName");
    EXPECT_EQ(plugin.GetColumnName(8), u"");
}

TEST(ModelCarWorld, FirstResultPage) {
    TModelCarWorldPlugin plugin;
    const TStringList page = FixtureLines("modelcarworld", "search-page1.html");
    // One link per navigation table, the first after it; the repeated "next" link is dropped,
    // and the tables below the offers are not read.
    EXPECT_EQ(ParsePageList(plugin, page),
              (TStringList{Search + u"&start=10001&dif=10000&c=porsche%20911",
                           Search + u"&start=20001&dif=10000&c=porsche%20911"}));
    ExpectItems(ParseContent(plugin, page),
                {
                    {u"400061", u"Porsche 911 Carrera 4S (991) 2012 Weiß", u"Minichamps", u"1:43",
                     "49.95", "10", Item + u"400061"},
                    {u"78152", u"Porsche 911 GT3 RS Grün & Schwarz", u"Auto Art", u"1:18", "1249",
                     "", Item + u"78152", false},
                    {u"2405", u"Porsche 911 S Rallye Monte Carlo 1965 #147", u"IXO", u"1:43",
                     "21.95", "3", Item + u"2405"},
                    {u"18437", u"Porsche 911 Turbo Targa Set", u"Spark Models", u"1:43", "89.9", "",
                     Item + u"18437"},
                },
                plugin);
}

TEST(ModelCarWorld, FurtherResultPages) {
    TModelCarWorldPlugin plugin;
    ExpectItems(ParseContent(plugin, FixtureLines("modelcarworld", "search-page2.html")),
                {
                    {u"430065", u"Porsche 911 RSR #92 24h Le Mans 2017", u"Spark", u"1:43", "39.95",
                     "", Item + u"430065"},
                    {u"88715", u"Porsche 911 Targa Blutorange Straßenversion", u"Schuco", u"1:87",
                     "15", "4.9", Item + u"88715", false},
                },
                plugin);
    ExpectItems(
        ParseContent(plugin, FixtureLines("modelcarworld", "search-page3.html")),
        {{u"40062", u"Porsche 935 K3 Kremer 1979", u"Exoto", u"1:18", "249", "", Item + u"40062"}},
        plugin);
}

// One offer in the order the shop writes its parts; the page bytes are UTF-8, read as page
// loading reads them.
struct TOffer {
    std::string Anchor = "<a name=\"7\"></a>";
    std::string ScaleLine = "Ma&#223;stab 1:43";
    std::string ProducerLine = "Norev - Nr. 7";
    std::string Availability = "sofort lieferbar";
    std::string Link = "<a href=\"shopartic.php?f=NR&c=7\">Details</a>";
    std::string PriceCell = "<td style=\"width:90px;text-align:center\">9,50 EUR</td>";
};

std::vector<TShopItem> Offers(const TOffer& offer) {
    const std::string page =
        offer.Anchor + "<table><tr><td><font class=product_title>Title</font><br>\r\n" +
        "<font class=product_text>" + offer.ScaleLine + "<br>\r\n" + offer.ProducerLine +
        "</font><br>\r\n<font class=product_text>" + offer.Availability + "</font></td>\r\n<td>" +
        offer.Link + "</td><td><span class=alt>12,00 EUR</span></td>" + offer.PriceCell +
        "</tr></table>\r\n";
    TModelCarWorldPlugin plugin;
    return ParseContent(plugin, BytesToLines(page));
}

TEST(ModelCarWorld, ScaleIsFoundOnlyAfterTheDecimalReferenceForSharpS) {
    struct Case {
        std::string ScaleLine;
        std::u16string_view Scale;
    };
    const Case cases[] = {
        {"Ma&#223;stab 1:43", u"1:43"},
        {"Ma&#223;stab    1:18", u"1:18"},
        {"Ma&#223;stab 1:43 (Resin)", u"1:43"},
        {"Ma&#223;stab ca. 1:87", u""}, // the first word after the label is the scale
        {"Ma&#223;stab1/43", u"143"},
        {"Maßstab 1:43", u""},            // the page's own UTF-8 bytes: no match
        {"Ma&szlig;stab 1:43", u""},      // the named reference gives another letter
        {"  Ma&#223;stab 1:24", u"1:24"}, // the line is trimmed first
    };
    for (const Case& c : cases) {
        TOffer offer;
        offer.ScaleLine = c.ScaleLine;
        const auto items = Offers(offer);
        ASSERT_EQ(items.size(), 1u) << c.ScaleLine;
        EXPECT_EQ(items[0].Scale, c.Scale) << c.ScaleLine;
        // Without the scale the producer line is not read, and with it go the link and prices.
        const bool found = !c.Scale.empty() || c.ScaleLine == "Ma&#223;stab ca. 1:87";
        EXPECT_EQ(items[0].ProducerName, found ? u"Norev" : u"") << c.ScaleLine;
        EXPECT_EQ(items[0].URL, found ? Item + u"7" : u"") << c.ScaleLine;
        EXPECT_EQ(items[0].Price, found ? TCurrency::FromRaw(95000) : TCurrency{}) << c.ScaleLine;
        EXPECT_EQ(items[0].Name, u"Title");
        EXPECT_EQ(items[0].ShopNumber, u"7");
    }
}

TEST(ModelCarWorld, ScaleFromLine) {
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"Maßstab 1:43", u"1:43"}, {u"Maßstab   1:18", u"1:18"}, {u"Maßstab 1:43 Resin", u"1:43"},
        {u"Maßstab: 1:43", u":"},   {u"Maßstab M1:8x7", u"1:87"}, {u"Maßstab", u""},
        {u"Maßstab 7", u"7"},
    };
    for (const auto& [line, scale] : cases) {
        EXPECT_EQ(TModelCarWorldPlugin::ScaleFromLine(line), scale);
    }
}

TEST(ModelCarWorld, ProducerLine) {
    struct Case {
        std::string Line;
        std::u16string_view Producer;
        bool LinkTaken;
    };
    const Case cases[] = {
        {"Minichamps - Nr. 400061", u"Minichamps", true},
        {"Minichamps Nr. 400061", u"Minichamps", true},
        {"Minichamps-Nr. 400061", u"Minichamps", true},
        {"autoart - Nr. 1", u"Auto Art", true},
        {"Brekina Österreich - Nr. 1", u"Brekina Österreich", true},
        {"Minichamps", u"", true}, // no "Nr.": no producer, the rest of the offer still read
        {"Nr. 5", u"", true},
    };
    for (const Case& c : cases) {
        TOffer offer;
        offer.ProducerLine = c.Line;
        const auto items = Offers(offer);
        ASSERT_EQ(items.size(), 1u) << c.Line;
        EXPECT_EQ(items[0].ProducerName, c.Producer) << c.Line;
        EXPECT_EQ(items[0].URL, Item + u"7") << c.Line;
    }
}

TEST(ModelCarWorld, AvailabilityText) {
    const std::pair<std::string, bool> cases[] = {
        {"sofort lieferbar", true},
        {"Sofort Lieferbar", true},
        {" sofort lieferbar", false},
        {"sofort lieferbar<br>\r\n", false}, // the line break after it is a text of its own
        {"vorbestellbar", false},
        {"", true},
    };
    for (const auto& [text, available] : cases) {
        TOffer offer;
        offer.Availability = text;
        const auto items = Offers(offer);
        ASSERT_EQ(items.size(), 1u) << text;
        EXPECT_EQ(items[0].IsAvailable, available) << text;
    }
}

TEST(ModelCarWorld, ProductLinkAndPriceCell) {
    struct Case {
        std::string Link;
        std::string PriceCell;
        std::u16string URL;
        std::int64_t Price;    // ten-thousandths
        std::int64_t Discount; // ten-thousandths
    };
    const std::string cell = "<td style=\"width:90px;text-align:center\">9,50 EUR</td>";
    const std::string link = "<a href=\"shopartic.php?f=NR&c=7\">Details</a>";
    const Case cases[] = {
        {link, cell, Item + u"7", 95000, 25000},
        // The href must begin with the script's name.
        {"<a href=\"/relaunch/shopartic.php?f=NR&c=7\">Details</a>", cell, u"", 0, 0},
        // A link without text stores no address, and the prices stay closed.
        {"<a href=\"shopartic.php?f=NR&c=7\"></a>", cell, u"", 0, 0},
        // The address is made from the anchor's number, not from the href.
        {"<a href=\"shopartic.php?f=NR&c=99\">x</a>", cell, Item + u"7", 95000, 25000},
        {link, "<td class=p style=\"font-weight:bold;width:90px;text-align:center;\">9,50</td>",
         Item + u"7", 95000, 25000},
        {link, "<td style=\"width: 90px; text-align: center\">9,50</td>", Item + u"7", 0, 0},
        {link, "<td style=\"width:90px;text-align:center\">ab 1 009,5 &euro;</td>", Item + u"7",
         10095000, -9975000}, // an old price below the price is not guarded against
    };
    for (const Case& c : cases) {
        TOffer offer;
        offer.Link = c.Link;
        offer.PriceCell = c.PriceCell;
        const auto items = Offers(offer);
        ASSERT_EQ(items.size(), 1u) << c.Link << c.PriceCell;
        EXPECT_EQ(items[0].URL, c.URL) << c.Link << c.PriceCell;
        EXPECT_EQ(items[0].Price, TCurrency::FromRaw(c.Price)) << c.Link << c.PriceCell;
        EXPECT_EQ(items[0].Discount, TCurrency::FromRaw(c.Discount)) << c.Link << c.PriceCell;
    }
}

TEST(ModelCarWorld, AnchorNameMustBeANumber) {
    const std::pair<std::string, std::u16string_view> cases[] = {
        {"<a name=\"0042\"></a>", u"42"},
        {"<a name=\"top\"></a>", u""},
        {"<a name=\"12a\"></a>", u""},
        {"<a name=\"-3\"></a>", u""},
        {"<a name=\"99999999999\"></a>", u""},
        {"", u""}, // no anchor at all: nothing before the first offer is read
    };
    for (const auto& [anchor, article] : cases) {
        TOffer offer;
        offer.Anchor = anchor;
        const auto items = Offers(offer);
        if (article.empty()) {
            // The title font is ignored, so nothing else of the offer is read either.
            EXPECT_TRUE(items.empty()) << anchor;
            continue;
        }
        ASSERT_EQ(items.size(), 1u) << anchor;
        EXPECT_EQ(items[0].ShopNumber, article);
        EXPECT_EQ(items[0].URL, Item + std::u16string(article));
    }
}

TEST(ModelCarWorld, EachNamedAnchorStartsTheNextRow) {
    TModelCarWorldPlugin plugin;
    const auto items = ParseContent(
        plugin, BytesToLines("<a name=top></a><a name=1></a><font class=product_title>One</font>"
                             "<a name=2></a><a name=3></a><font class=product_title>Three</font>"));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].Name, u"One");
    EXPECT_EQ(items[1].Name, u""); // an offer that stored nothing leaves its row empty
    EXPECT_EQ(items[2].Name, u"Three");
    EXPECT_EQ(items[2].ShopNumber, u"3");
}

TEST(ModelCarWorld, PageNavigation) {
    TModelCarWorldPlugin plugin;
    // A named anchor while a table waits for its link does not end the navigation.
    EXPECT_EQ(ParsePageList(plugin, BytesToLines("<table class=SearchMenuBox><a name=x>"
                                                 "<a>no href</a><a href='p 2'>2</a>"
                                                 "<a href=p3>3</a><a name=1>"
                                                 "<table class=searchmenubox><a href=p4>")),
              TStringList{Site + u"/p%202"});
    // A table left waiting carries over to the next page-list pass.
    EXPECT_EQ(ParsePageList(plugin, BytesToLines("<table class=searchmenubox><a name=1>")).Count(),
              0);
    EXPECT_EQ(ParsePageList(plugin, BytesToLines("<a href=p5><a href=p6>")),
              TStringList{Site + u"/p5"});
}

} // namespace
} // namespace ortelan::test
