#include "plugins/ModelCarsHeritagePlugin.h"
#include "support/PluginTestKit.h"
#include "util/Utf16Text.h"

#include <gtest/gtest.h>

namespace ortelan::test {
namespace {

const std::u16string Site = u"http://www.modelcarsheritage.ru";
// The query of a result page after "Context=<phrase>" up to the page number.
const std::u16string Query =
    u"&CarProducerID=0&Scale=0&ProducerID=0&CarTypeID=0&db=models_mb&lang=RU&PageNo=";
const std::u16string QueryEnd = u"&ModelCode=&PageSize=20&isAvailableOnly=on";
// "%москвич%403%" as the pager links hold it, encoded in Windows-1251.
const std::u16string Pattern = u"%25%EC%EE%F1%EA%E2%E8%F7%25403%25";

std::u16string ResultPage(int page) {
    return Site + u"/main1.asp?Context=" + Pattern + Query + FromAscii(std::to_string(page)) +
           QueryEnd;
}

TEST(ModelCarsHeritage, ShopDescription) {
    const TModelCarsHeritagePlugin plugin;
    EXPECT_EQ(plugin.URLTemplate(), Site + u"/main1.asp?Context=%s" + Query + u"1" + QueryEnd);
    EXPECT_EQ(plugin.ResourceURL(), Site + u"/store2.asp?lang=RU");
    EXPECT_EQ(plugin.ResourceName(), u"MODELCARSHERITAGE.RU");
    EXPECT_EQ(plugin.CurrencyKind(), TCurrencyKind::ckRUB);
    EXPECT_EQ(plugin.UID(), u"{B4C4E7EA-ED08-47E3-AEC4-951E1FF814FA}");
    const std::u16string_view columnNames[] = {u"ItemArticle",  u"ItemName",  u"ItemScale",
                                               u"ProducerName", u"ItemPrice", u""};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(plugin.GetColumnName(i), columnNames[i]) << i;
        EXPECT_EQ(plugin.IsProducerColumn(i), i == 3) << i;
    }
    EXPECT_EQ(plugin.GetColumnName(-1), u"");
    EXPECT_EQ(plugin.AuxPageCount(), 0);
}

TEST(ModelCarsHeritage, SearchTextIsAWildcardPatternInWindows1251) {
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"ford gt", u"%ford%25gt%25"},
        {u"москвич", u"%%EC%EE%F1%EA%E2%E8%F7%25"},
        {u"ЗИЛ 130 (1:43)", u"%%C7%C8%CB%25130%25%281%3A43%29%25"},
        {u"", u"%%25"},
        {u"a  b", u"%a%25%25b%25"},
        // A raw "%" before two hexadecimal digits would reach the server as one escaped byte.
        {u"ferrari", u"%25ferrari%25"},
        {u"911 gt3", u"%25911%25gt3%25"},
        {u"Cadillac", u"%25Cadillac%25"},
        {u"fiat", u"%fiat%25"},
        {u"a", u"%a%25"},
    };
    const TModelCarsHeritagePlugin plugin;
    for (const auto& [phrase, prepared] : cases) {
        EXPECT_EQ(plugin.PrepareSearchText(phrase), prepared) << ToUtf8(phrase);
    }
}

TEST(ModelCarsHeritage, FirstResultPage) {
    TModelCarsHeritagePlugin plugin;
    const TStringList page = FixtureLines("modelcarsheritage", "search-page1.html");
    // The link to page 1 is skipped; the "next" link repeats page 2.
    EXPECT_EQ(ParsePageList(plugin, page), (TStringList{ResultPage(2), ResultPage(3)}));
    ExpectItems(
        ParseContent(plugin, page),
        {
            {u"AG-403-1", u"Москвич-403 седан \"Такси\"", u"Агат", u"1:43", "1234.5", "", u""},
            {u"IST-403", u"Moskvitch 403 & прицеп", u"IST Models", u"1:43", "2990", "", u""},
            {u"AA-73001", u"Москвич-403 1:18 «Экспорт»", u"Auto Art", u"1:18", "12490", "", u""},
        },
        plugin);
}

TEST(ModelCarsHeritage, FurtherResultPages) {
    TModelCarsHeritagePlugin plugin;
    // A table nested in an offer's row ends that offer but not the offer table.
    ExpectItems(ParseContent(plugin, FixtureLines("modelcarsheritage", "search-page2.html")),
                {
                    {u"DIP-140301", u"Москвич-403Э \"Экспериментальный\"", u"DIP Models", u"1:43",
                     "3450", "", u""},
                    {u"NAP-403-K", u"Москвич-403 кабриолет", u"Наш Автопром", u"1:43", "", "", u""},
                },
                plugin);
    // The tables after the offer table are not read.
    ExpectItems(ParseContent(plugin, FixtureLines("modelcarsheritage", "search-page3.html")),
                {{u"MB-403-P", u"Москвич-403 пикап", u"Minichamps", u"1:24", "5100.9", "", u""}},
                plugin);
}

TEST(ModelCarsHeritage, PagerLinksAreEncodedAgain) {
    struct Case {
        std::u16string_view Href;
        std::u16string_view Address;
    };
    const Case cases[] = {
        // The value before the next parameter is percent-encoded in Windows-1251.
        {u"main1.asp?Context=%ЗИЛ 130%&PageNo=2",
         u"/main1.asp?Context=%25%C7%C8%CB%20130%25&PageNo=2"},
        // As the last parameter it goes through the search-text preparation: it gains a leading
        // "%" and a trailing "%25".
        {u"main1.asp?PageNo=2&Context=%ford%gt%",
         u"/main1.asp?PageNo=2&Context=%%25ford%25gt%25%25"},
        {u"main1.asp?PageNo=3&Context=ford gt", u"/main1.asp?PageNo=3&Context=%ford%25gt%25"},
        // Without "Context=" (the name is case-sensitive) the link is taken as it stands, with
        // its spaces encoded.
        {u"main1.asp?PageNo=4&context=a b", u"/main1.asp?PageNo=4&context=a%20b"},
        {u"main1.asp?PageNo=5", u"/main1.asp?PageNo=5"},
    };
    for (const Case& c : cases) {
        TModelCarsHeritagePlugin plugin;
        const TStringList page{u"<br><a href=x>1</a><a href=\"" + std::u16string(c.Href) +
                               u"\">2</a><table>"};
        EXPECT_EQ(ParsePageList(plugin, page), TStringList{Site + std::u16string(c.Address)})
            << ToUtf8(c.Href);
    }
}

TEST(ModelCarsHeritage, PagerRunsFromTheFirstBreakToTheFirstTable) {
    const std::pair<std::u16string_view, TStringList> cases[] = {
        // Links before the first "br" are not the pager; the first link after it is skipped.
        {u"<a href=p0>0</a><br><a href=p1>1</a><a href=p2>2</a><br><a href=p3>3</a>",
         {Site + u"/p2", Site + u"/p3"}},
        // The skipped link need not have an address; a link without one adds nothing.
        {u"<br><a name=top></a><a>x</a><a href=p2>2</a>", {Site + u"/p2"}},
        // The first table ends the pager.
        {u"<br><a href=p1>1</a><table><tr><td><a href=p2>2</a></td></tr></table>", {}},
        {u"<table></table><br><a href=p1>1</a><a href=p2>2</a>", {}},
        {u"<a href=p1>1</a><a href=p2>2</a>", {}},
    };
    for (const auto& [html, pages] : cases) {
        TModelCarsHeritagePlugin plugin;
        EXPECT_EQ(ParsePageList(plugin, TStringList{std::u16string(html)}), pages) << ToUtf8(html);
    }
}

// One offer row as the shop writes it, inside the offer table.
std::vector<TShopItem> Offers(std::u16string_view rows) {
    TModelCarsHeritagePlugin plugin;
    return ParseContent(plugin, TStringList{u"<table>" + std::u16string(rows) + u"</table>"});
}

TEST(ModelCarsHeritage, OnlyTheFirstTextRunAfterATagIsTaken) {
    // A whitespace run right after the title's tag stores an empty title; the producer is the
    // first run after its break, and a font without the price's size does not move the state.
    const auto items =
        Offers(u"<tr><td><img src=a.jpg></td><td><font size=-1>A1</font><br><b> <i>T</i></b>"
               u"<br>1999<br>1:43<br><span>x</span>Ixo<font color=red>z</font><font>y</font>"
               u"<font size=4>1 000,5</font></td></tr>");
    ExpectItems(items, {{u"A1", u"", u"x", u"1:43", "1000.5", "", u""}},
                TModelCarsHeritagePlugin());
}

TEST(ModelCarsHeritage, AnOfferRunsFromItsPictureToTheEndOfItsRow) {
    // The second picture of an offer does not start another; the row after the price does.
    const auto items = Offers(
        u"<tr><td><img src=a.jpg><img src=b.jpg></td><td><font size=-1>A1</font><b>One</b>"
        u"<br>1999<br>1:43<br>Norev<font size=4>10</font></td></tr>"
        u"<tr><td><img src=c.jpg></td><td><font size=-1>A2</font><b>Two</b><br>2000<br>1:18<br>"
        u"neo<font size=4>20</font></td></tr>");
    ExpectItems(items,
                {{u"A1", u"One", u"Norev", u"1:43", "10", "", u""},
                 {u"A2", u"Two", u"Neo Scale Models", u"1:18", "20", "", u""}},
                TModelCarsHeritagePlugin());
}

TEST(ModelCarsHeritage, AnOfferWithoutAPriceHoldsOffTheNextUntilATableCloses) {
    // Without its price the first offer never completes: the next row's texts land in the
    // states its tags reach, in the same row. A nested table's "/table" ends an offer too.
    const auto items = Offers(
        u"<tr><td><img src=a.jpg></td><td><font size=-1>A1</font><b>One</b></td></tr>"
        u"<tr><td><img src=b.jpg></td><td><font size=-1>A2</font><b>Two</b><br>2000<br>1:18<br>"
        u"Spark<font size=4>20</font></td></tr>"
        u"<tr><td><img src=c.jpg></td><td><font size=-1>A3</font><b>Three</b>"
        u"<table><tr><td>x</td></tr></table></td></tr>"
        u"<tr><td><img src=d.jpg></td><td><font size=-1>A4</font><b>Four</b><br>2001<br>1:43<br>"
        u"Ixo<font size=4>40</font></td></tr>");
    ExpectItems(items,
                {{u"A1", u"One", u"Spark", u"1:18", "20", "", u""},
                 {u"A3", u"Three", u"", u"", "", "", u""},
                 {u"A4", u"Four", u"IXO", u"1:43", "40", "", u""}},
                TModelCarsHeritagePlugin());
}

TEST(ModelCarsHeritage, APageWithoutATableHasNoOffers) {
    TModelCarsHeritagePlugin plugin;
    EXPECT_TRUE(ParseContent(plugin, TStringList{u"<img src=a><font size=-1>A1</font>"}).empty());
}

} // namespace
} // namespace ortelan::test
