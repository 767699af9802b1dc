/*
 * Tests TContentParser and TPageListParser as they drive a TPlugin over lines of markup.
 * TTablePlugin turns small test tags into table cells and page links. The tests check how named
 * columns become TShopItem fields, how prices and availability are read, that each Execute starts
 * from empty results, and that the parser's scanner is connected to the plugin only while a pass
 * runs, even when the plugin throws.
 */
#include "engine/plugin/PageParsers.h"
#include "html/WebHTMLScan.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace ortelan {
namespace {

// Stores what the test asks for: each <v c="N">text</v> sets column N of the current row, and
// <row> starts the next row. <a href> adds a page. <boom> throws.
class TTablePlugin : public TPlugin {
public:
    explicit TTablePlugin(std::vector<std::u16string> AColumns) : FColumns(std::move(AColumns)) {}

    int ColumnCount() const override { return static_cast<int>(FColumns.size()); }
    std::u16string GetColumnName(int AIndex) const override {
        return FColumns.at(static_cast<std::size_t>(AIndex));
    }
    // No column has a translator, so cell values reach the items as written.
    TTranslatorClass GetTranslatorClass(int) const override { return nullptr; }
    TCurrencyKind CurrencyKind() const override { return TCurrencyKind::ckRUB; }
    std::u16string URLTemplate() const override { return u"http://t.example/?q=%s"; }
    std::u16string ResourceName() const override { return u"T.EXAMPLE"; }
    std::u16string ResourceURL() const override { return u"http://t.example/"; }
    std::u16string UID() const override { return u"{}"; }
    char16_t GetThousandSeparator() const override { return u' '; }
    char16_t GetDecimalSeparator() const override { return u','; }

    // Every content pass starts again at row 0 with no open cell and counts itself, so tests can
    // see how many passes began.
    void DoContentBeforeParse(const void*) override {
        ++ContentPasses;
        FRow = 0;
        FColumn = -1;
    }
    void DoContentAfterParse(const void*) override { ++ContentPassesEnded; }
    // "boom" throws so the failure path can be tested. A "v" tag reads its c attribute as a column
    // number, narrowing each UTF-16 unit to char (enough for ASCII digits), and first stores an
    // empty string so the cell exists even if no text follows.
    void DoContentTag(TTextArg szTagName, TAttributes Attributes, TPosition, TPosition) override {
        if (szTagName == u"boom") {
            throw std::runtime_error("plugin failed");
        }
        if (szTagName == u"row") {
            ++FRow;
        } else if (szTagName == u"v") {
            FColumn = std::stoi(
                std::string(Attributes.Value(u"c").begin(), Attributes.Value(u"c").end()));
            SetValue(FRow, FColumn, u"");
        } else if (szTagName == u"/v") {
            FColumn = -1;
        }
    }
    // Only text inside an open v tag is stored, and a later text run in the same cell replaces the
    // earlier one.
    void DoContentText(TTextArg szText, TPosition, TPosition) override {
        if (FColumn >= 0) {
            SetValue(FRow, FColumn, szText);
        }
    }
    void DoPageListBeforeParse(const void*) override { ++PageListPasses; }
    void DoPageListTag(TTextArg szTagName, TAttributes Attributes, TPosition, TPosition) override {
        if (szTagName == u"a") {
            AddPage(Attributes.Value(u"href"));
        }
    }

    // Public counters the tests read: content passes begun, content passes ended and page-list
    // passes begun.
    int ContentPasses = 0;
    int ContentPassesEnded = 0;
    int PageListPasses = 0;

private:
    std::vector<std::u16string> FColumns;
    int FRow = 0;
    int FColumn = -1;
};

// The index of each name is the c number used in the rows below: 0 is the name, 1 the price, 2 the
// old price, and so on up to 7 for availability.
const std::vector<std::u16string> AllColumns{u"ItemName",     u"ItemPrice",       u"ItemOldPrice",
                                             u"ProducerName", u"ItemScale",       u"ItemArticle",
                                             u"ItemURL",      u"ItemAvailability"};

// Prices are kept with four decimal places: 12.5 becomes raw 125000. Discount is old price minus
// price, so 15 − 12.5 = 2.5 gives 25000. Currency and shop fields come from the plugin itself, not
// from the page.
TEST(ContentParser, EveryColumnBecomesItsItemField) {
    TTablePlugin plugin(AllColumns);
    TContentParser parser;
    parser.Execute(
        plugin,
        TStringList{
            u"<v c=0>Porsche 911</v><v c=1>12.5</v><v c=2>15</v><v c=3>Minichamps</v>",
            u"<v c=4>1:43</v><v c=5>400061</v><v c=6>http://t.example/p/1</v><v c=7>y</v>"});
    ASSERT_EQ(parser.Items().Count(), 1);
    const TShopItem& item = parser.Items().Items(0);
    EXPECT_EQ(item.Name, u"Porsche 911");
    EXPECT_EQ(item.Price, TCurrency::FromRaw(125000));
    EXPECT_EQ(item.Discount, TCurrency::FromRaw(25000));
    EXPECT_EQ(item.ProducerName, u"Minichamps");
    EXPECT_EQ(item.Scale, u"1:43");
    EXPECT_EQ(item.ShopNumber, u"400061");
    EXPECT_EQ(item.URL, u"http://t.example/p/1");
    EXPECT_TRUE(item.IsAvailable);
    EXPECT_EQ(item.CurrencyKind, TCurrencyKind::ckRUB);
    EXPECT_EQ(item.ShopName, u"T.EXAMPLE");
    EXPECT_EQ(item.ShopURL, u"http://t.example/");
}

// The second row has no price or availability cell: its price is zero, it counts as available, and
// the shop fields are still filled in.
TEST(ContentParser, RowsWithMissingCellsStillBecomeItems) {
    TTablePlugin plugin(AllColumns);
    TContentParser parser;
    parser.Execute(plugin, TStringList{u"<v c=0>first</v><v c=1>3</v><row><v c=0>second</v>"});
    ASSERT_EQ(parser.Items().Count(), 2);
    const TShopItem& second = parser.Items().Items(1);
    EXPECT_EQ(second.Name, u"second");
    EXPECT_EQ(second.Price, TCurrency{});
    EXPECT_TRUE(second.IsAvailable);
    EXPECT_EQ(second.ShopName, u"T.EXAMPLE");
    EXPECT_EQ(second.URL, u"");
}

TEST(ContentParser, AvailabilityAndDiscountRules) {
    struct Case {
        std::u16string Row;
        bool Available;
        std::int64_t Price;
        std::int64_t Discount;
    };
    const Case cases[] = {
        {u"<v c=7>n</v>", false, 0, 0},
        {u"<v c=7>N</v>", false, 0, 0},
        {u"<v c=7>No</v>", true, 0, 0},
        {u"<v c=7> N</v>", true, 0, 0},
        {u"<v c=1>12.5</v><v c=2>15</v>", true, 125000, 25000},
        {u"<v c=2>15</v>", true, 0, 0},
        {u"<v c=1>20</v><v c=2>15</v>", true, 200000, -50000},
        {u"<v c=1>12,5</v><v c=2>15</v>", true, 0, 0}, // not the program's number format
        {u"<v c=1>abc</v>", true, 0, 0},
        {u"<v c=1>0.00005</v>", true, 1, 0},
    };
    for (const Case& c : cases) {
        TTablePlugin plugin(AllColumns);
        TContentParser parser;
        parser.Execute(plugin, TStringList{c.Row});
        ASSERT_EQ(parser.Items().Count(), 1);
        const TShopItem& item = parser.Items().Items(0);
        EXPECT_EQ(item.IsAvailable, c.Available) << std::string(c.Row.begin(), c.Row.end());
        EXPECT_EQ(item.Price.Raw(), c.Price) << std::string(c.Row.begin(), c.Row.end());
        EXPECT_EQ(item.Discount.Raw(), c.Discount) << std::string(c.Row.begin(), c.Row.end());
    }
}

// Column names match exactly, so "itemname" and "Notes" are ignored, and the second "ItemName"
// (column 3) overrides column 0.
TEST(ContentParser, ColumnsByNameOnlyAndTheLaterOfTwoNamesakesWins) {
    TTablePlugin plugin({u"ItemName", u"itemname", u"Notes", u"ItemName"});
    TContentParser parser;
    parser.Execute(plugin,
                   TStringList{u"<v c=0>first</v><v c=1>lower</v><v c=2>x</v><v c=3>last</v>"});
    ASSERT_EQ(parser.Items().Count(), 1);
    EXPECT_EQ(parser.Items().Items(0).Name, u"last");
    EXPECT_TRUE(parser.Items().Items(0).IsAvailable);
}

// The second page holds no item tags, so its Execute leaves zero items rather than keeping the
// first page's two.
TEST(ContentParser, ASecondPageReplacesTheFirstPagesItems) {
    TTablePlugin plugin(AllColumns);
    TContentParser parser;
    parser.Execute(plugin, TStringList{u"<v c=0>a</v><row><v c=0>b</v>"});
    EXPECT_EQ(parser.Items().Count(), 2);
    parser.Execute(plugin, TStringList{u"<p>nothing here</p>"});
    EXPECT_EQ(parser.Items().Count(), 0);
    EXPECT_EQ(plugin.ContentPasses, 2);
}

// Even with no lines at all, both passes run their start and end hooks (each counter reaches 2)
// and clear both the parsers' results and the plugin's own table and page list.
TEST(Parsers, AnEmptyPageStillEmptiesThePluginsResults) {
    TTablePlugin plugin(AllColumns);
    TPageListParser pageList;
    TContentParser content;
    pageList.Execute(plugin, TStringList{u"<a href=/p2>2</a>"});
    content.Execute(plugin, TStringList{u"<v c=0>x</v>"});
    ASSERT_EQ(pageList.Items().Count(), 1);
    ASSERT_EQ(plugin.RowCount(), 1);

    pageList.Execute(plugin, TStringList{});
    content.Execute(plugin, TStringList{});
    EXPECT_EQ(pageList.Items().Count(), 0);
    EXPECT_EQ(content.Items().Count(), 0);
    EXPECT_EQ(plugin.PageCount(), 0);
    EXPECT_EQ(plugin.RowCount(), 0);
    EXPECT_EQ(plugin.PageListPasses, 2);
    EXPECT_EQ(plugin.ContentPassesEnded, 2);
}

// "/p 2" is stored as "/p%202", and "/P%202" is dropped as a duplicate that differs only in case.
// Pages keep their first-seen order.
TEST(PageListParser, CopiesThePluginsPagesInOrder) {
    TTablePlugin plugin(AllColumns);
    TPageListParser parser;
    parser.Execute(plugin,
                   TStringList{u"<a href='/p 2'>2</a><a href=/p3>3</a><a href='/P%202'>2</a>"});
    EXPECT_EQ(parser.Items(), (TStringList{u"/p%202", u"/p3"}));
}

// Exposes the parser's scanner, to see what is still connected to it.
class TInspectableParser : public TContentParser {
public:
    using TParser::Scanner;
};

// Counts how many of the 29 listed handler slots are set. 0 means no plugin is attached.
int ConnectedEvents(const TWebScanEvents& e) {
    const bool connected[] = {
        !!e.OnAfterParse,       !!e.OnAppletTagEvent, !!e.OnBeforeParse,   !!e.OnBodyTagEvent,
        !!e.OnDivTagEvent,      !!e.OnEndTagEvent,    !!e.OnFontTagEvent,  !!e.OnFormTagEvent,
        !!e.OnFrameSetTagEvent, !!e.OnFrameTagEvent,  !!e.OnHeadTagEvent,  !!e.OnIFrameTagEvent,
        !!e.OnImageTagEvent,    !!e.OnLinkTagEvent,   !!e.OnLiTagEvent,    !!e.OnMapTagEvent,
        !!e.OnMetaTagEvent,     !!e.OnObjectTagEvent, !!e.OnOlTagEvent,    !!e.OnScriptTagEvent,
        !!e.OnStartTagEvent,    !!e.OnStyleTagEvent,  !!e.OnTableTagEvent, !!e.OnTagEvent,
        !!e.OnTdTagEvent,       !!e.OnTextEvent,      !!e.OnTitleTagEvent, !!e.OnTrTagEvent,
        !!e.OnUlTagEvent};
    int count = 0;
    for (const bool c : connected) {
        count += c ? 1 : 0;
    }
    return count;
}

// The exception escapes Execute, but the scanner is disconnected, no items are kept and the end
// hook never runs. The next pass on the same parser works normally.
TEST(Parsers, APluginIsBoundOnlyDuringItsPassEvenWhenItFails) {
    TTablePlugin plugin(AllColumns);
    TInspectableParser parser;
    EXPECT_EQ(ConnectedEvents(parser.Scanner()), 0);
    EXPECT_THROW(parser.Execute(plugin, TStringList{u"<v c=0>a</v><row><boom>"}),
                 std::runtime_error);
    EXPECT_EQ(ConnectedEvents(parser.Scanner()), 0);
    EXPECT_EQ(parser.Items().Count(), 0);
    EXPECT_EQ(plugin.ContentPassesEnded, 0);

    parser.Execute(plugin, TStringList{u"<v c=0>again</v>"});
    EXPECT_EQ(ConnectedEvents(parser.Scanner()), 0);
    ASSERT_EQ(parser.Items().Count(), 1);
    EXPECT_EQ(parser.Items().Items(0).Name, u"again");
}

// CollectResults is overridden to count the events still connected while results are being
// collected. Seen starts at −1, so a call that never happens fails the check.
TEST(Parsers, AttachConnectsAllEvents) {
    class TCountingParser : public TPageListParser {
    public:
        int Seen = -1;

    protected:
        void CollectResults(TPlugin& APlugin) override {
            Seen = ConnectedEvents(Scanner());
            TPageListParser::CollectResults(APlugin);
        }
    };
    TTablePlugin plugin(AllColumns);
    TCountingParser parser;
    parser.Execute(plugin, TStringList{u"x"});
    EXPECT_EQ(parser.Seen, WebScanEventCount);
}

// "&amp;amp;" arrives as a single "&", so references go through two rounds of decoding on their
// way to the plugin, and the tab ends up as a space.
TEST(Parsers, TextReachesThePluginWithTabsAndReferencesDecoded) {
    TTablePlugin plugin(AllColumns);
    TContentParser parser;
    parser.Execute(plugin, TStringList{u"<v c=0>A&amp;amp;B&nbsp;\tC</v>"});
    ASSERT_EQ(parser.Items().Count(), 1);
    EXPECT_EQ(parser.Items().Items(0).Name, u"A&B  C");
}

} // namespace
} // namespace ortelan
