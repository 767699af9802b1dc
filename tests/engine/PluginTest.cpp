/*
 * Tests TPlugin's base behaviour through TRecordingPlugin: the growable value table and its reads,
 * column translators, the page list with its deduplication, the content and page-list event
 * handlers, price parsing with a shop's separators, and the base class defaults. TRecordingPlugin
 * re-exports AddPage and SetValue so the tests can call them directly.
 */
#include "engine/plugin/Plugin.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace ortelan {
namespace {

// Upper-cases the values of column 1, so translation is visible.
class TUpperTranslator : public TTranslator {
protected:
    // Both keys differ only in case. The translation test below expects "NOREV", so the first
    // entry is the one that applies.
    void LoadTranslations() override {
        AddTranslation(u"norev", u"NOREV");
        AddTranslation(u"Norev", u"second line never wins");
    }
};

// Stores the texts it is given: text runs into column 0, tag names into column 1, and each
// "a" tag's href as a further page.
class TRecordingPlugin : public TPlugin {
public:
    int ColumnCount() const override { return 2; }
    std::u16string GetColumnName(int AIndex) const override {
        return AIndex == 0 ? u"ItemName" : u"ProducerName";
    }
    // Only column 1 gets a translator, created by the factory TUpperTranslator provides, so column
    // 0 keeps raw text.
    TTranslatorClass GetTranslatorClass(int AIndex) const override {
        return AIndex == 1 ? &TTranslator::Create<TUpperTranslator> : nullptr;
    }
    TCurrencyKind CurrencyKind() const override { return TCurrencyKind::ckEUR; }
    std::u16string URLTemplate() const override { return u"http://shop.example/?q=%s"; }
    std::u16string ResourceName() const override { return u"SHOP.EXAMPLE"; }
    std::u16string ResourceURL() const override { return u"http://shop.example/"; }
    std::u16string UID() const override { return u"{00000000-0000-0000-0000-000000000000}"; }
    char16_t GetThousandSeparator() const override { return u' '; }
    char16_t GetDecimalSeparator() const override { return u','; }

    // Each text run goes into column 0 of a new row. The start position is recorded so tests can
    // check it is passed through unchanged.
    void DoContentText(TTextArg szText, TPosition iStartPosition, TPosition) override {
        Texts.emplace_back(szText);
        Starts.push_back(iStartPosition);
        SetValue(Row++, 0, szText);
    }
    // Every tag overwrites cell (0, 1) with its name.
    void DoContentTag(TTextArg szTagName, TAttributes, TPosition, TPosition) override {
        SetValue(0, 1, szTagName);
    }
    void DoContentBeforeParse(const void*) override { Row = 0; }
    void DoPageListTag(TTextArg szTagName, TAttributes Attributes, TPosition, TPosition) override {
        if (szTagName == u"a") {
            AddPage(Attributes.Value(u"href"));
        }
    }

    using TPlugin::AddPage;
    using TPlugin::SetValue;

    std::vector<std::u16string> Texts;
    std::vector<int> Starts;
    int Row = 0;
};

// Writing (2, 3) grows the table to 3 rows. Reads outside the table return an empty string without
// growing it, while writes at a negative row or column throw std::out_of_range.
TEST(PluginValues, SetValueGrowsRowsAndCellsAsNeeded) {
    TRecordingPlugin plugin;
    plugin.SetValue(2, 3, u"x");
    EXPECT_EQ(plugin.RowCount(), 3);
    EXPECT_EQ(plugin.GetValue(2, 3), u"x");
    EXPECT_EQ(plugin.GetValue(2, 0), u"");
    EXPECT_EQ(plugin.GetValue(0, 0), u"");
    EXPECT_EQ(plugin.GetValue(-1, 0), u"");
    EXPECT_EQ(plugin.GetValue(0, -1), u"");
    EXPECT_EQ(plugin.GetValue(2, 4), u"");
    EXPECT_EQ(plugin.RowCount(), 3); // reading never grows the table
    EXPECT_THROW(plugin.SetValue(-1, 0, u"x"), std::out_of_range);
    EXPECT_THROW(plugin.SetValue(0, -1, u"x"), std::out_of_range);
}

// Rows keep their own lengths: row 1 has no column 5 even though row 0 does.
TEST(PluginValues, RowsMayDifferInLength) {
    TPluginValues values;
    values.SetValue(0, 5, u"a");
    values.SetValue(1, 0, u"b");
    values.SetValue(0, 5, u"c"); // replaces
    EXPECT_EQ(values.GetValue(0, 5), u"c");
    EXPECT_EQ(values.GetValue(1, 5), u"");
    EXPECT_EQ(values.GetValue(1, 0), u"b");
}

// A translation applies only when the whole cell matches a key, ignoring case. " norev" keeps its
// leading space and stays as written, and column 0 has no translator.
TEST(Plugin, OnlyTranslatedColumnsAreTranslatedWholeAndIgnoringCase) {
    TRecordingPlugin plugin;
    plugin.SetValue(0, 1, u"NoReV");
    plugin.SetValue(1, 1, u" norev");
    plugin.SetValue(2, 0, u"norev");
    EXPECT_EQ(plugin.GetValue(0, 1), u"NOREV");
    EXPECT_EQ(plugin.GetValue(1, 1), u" norev");
    EXPECT_EQ(plugin.GetValue(2, 0), u"norev");
}

// "p a" is stored as "p%20a", and "P%20A" then matches it ignoring case, so it is dropped.
TEST(Plugin, AddPageEncodesSpacesAndDropsDuplicatesIgnoringCase) {
    TRecordingPlugin plugin;
    plugin.AddPage(u"p a");
    plugin.AddPage(u"P%20A");
    plugin.AddPage(u"q");
    ASSERT_EQ(plugin.PageCount(), 2);
    EXPECT_EQ(plugin.Pages(0), u"p%20a");
    EXPECT_EQ(plugin.Pages(1), u"q");
}

// Tabs become spaces before references are decoded, so a tab produced by "&#9;" stays a tab. Start
// positions reach the handler unchanged.
TEST(Plugin, TextHandlersTurnTabsIntoSpacesThenDecodeReferences) {
    TRecordingPlugin plugin;
    TWebScanEvents events = plugin.ContentEvents();
    events.OnBeforeParse(nullptr);
    events.OnTextEvent(u"A&amp;B\tC", 7, 12);
    events.OnTextEvent(u"&#9;", 1, 4); // a decoded tab is not turned into a space
    EXPECT_EQ(plugin.Texts, (std::vector<std::u16string>{u"A&B C", u"\t"}));
    EXPECT_EQ(plugin.Starts, (std::vector<int>{7, 1}));
}

// OnBeforeParse clears the rows of a content pass and the pages of a page-list pass. The attribute
// name is matched ignoring case, because "HREF" still adds a page.
TEST(Plugin, EachPassStartsFromAnEmptyTableOrPageList) {
    TRecordingPlugin plugin;
    TWebScanEvents content = plugin.ContentEvents();
    content.OnBeforeParse(nullptr);
    content.OnTextEvent(u"one", 1, 3);
    content.OnTextEvent(u"two", 4, 6);
    EXPECT_EQ(plugin.RowCount(), 2);
    content.OnBeforeParse(nullptr);
    EXPECT_EQ(plugin.RowCount(), 0);

    TWebScanEvents pageList = plugin.PageListEvents();
    pageList.OnBeforeParse(nullptr);
    pageList.OnTagEvent(u"a", TStringList{u"href=/p2"}, 0, 10);
    pageList.OnTagEvent(u"a", TStringList{u"HREF=/p3"}, 0, 10);
    EXPECT_EQ(plugin.PageCount(), 2);
    pageList.OnBeforeParse(nullptr);
    EXPECT_EQ(plugin.PageCount(), 0);
}

// Text and tags seen during a page-list pass never reach the content handlers, so neither texts
// nor rows are recorded.
TEST(Plugin, EventsOfOnePassReachOnlyThatPassesOperations) {
    TRecordingPlugin plugin;
    TWebScanEvents pageList = plugin.PageListEvents();
    pageList.OnBeforeParse(nullptr);
    pageList.OnTextEvent(u"not content", 1, 11);
    pageList.OnTagEvent(u"b", TStringList{}, 0, 3);
    EXPECT_TRUE(plugin.Texts.empty());
    EXPECT_EQ(plugin.RowCount(), 0);
}

// Raw values carry four decimal places, e.g. "1 234,50" gives 1234.50 → 12345000. Leading words
// are skipped, but "ca. 12.99" stops at the point and gives 12. In integer mode a decimal part
// fails ("12,50" → 0). "-7,5" gives a positive 75000. Integers up to 2147483647 parse, and one
// more gives 0. "12,345678" rounds 123456.78 up to 123457.
TEST(Plugin, ParsePriceWithTheShopsSeparators) {
    struct Case {
        std::u16string_view Text;
        bool Integer;
        std::int64_t Raw;
    };
    const Case cases[] = {
        {u" ab 1 234,50 EUR", false, 12345000},
        {u"ca. 12.99", false, 120000},
        {u"12,50", true, 0},
        {u"1 299 rub", true, 12990000},
        {u"-7,5", false, 75000},
        {u",50", false, 500000},
        {u"", false, 0},
        {u"", true, 0},
        {u"n/a", false, 0},
        {u"n/a", true, 0},
        {u",", false, 0},
        {u",", true, 0},
        {u"1,2,3", false, 0},
        {u"2147483647", true, 2147483647LL * 10000},
        {u"2147483648", true, 0},
        {u"12,345678", false, 123457},
    };
    const TRecordingPlugin plugin;
    for (const Case& c : cases) {
        EXPECT_EQ(plugin.ParsePrice(c.Text, c.Integer).Raw(), c.Raw)
            << std::string(c.Text.begin(), c.Text.end()) << " integer=" << c.Integer;
    }
}

class TCommaPointPlugin : public TRecordingPlugin {
public:
    char16_t GetThousandSeparator() const override { return u','; }
    char16_t GetDecimalSeparator() const override { return u'.'; }
};

// With ',' for thousands, "$1,299.00" gives 1299 → 12990000. A space is no separator here, so "1
// 299.00" stops after the 1 and gives 10000.
TEST(Plugin, ParsePriceWithCommaThousandsAndPointDecimals) {
    const TCommaPointPlugin plugin;
    EXPECT_EQ(plugin.ParsePrice(u"$1,299.00", false).Raw(), 12990000);
    EXPECT_EQ(plugin.ParsePrice(u"1 299.00", false).Raw(), 10000); // space ends the number
}

// By default PrepareSearchText percent-encodes spaces and the UTF-8 bytes of non-ASCII letters,
// while PrepareTextValue returns its text unchanged. With AuxPageCount 0, GetAuxPageURL(0) throws
// std::out_of_range with the text "Out of bounds".
TEST(Plugin, DefaultsOfTheBase) {
    const TRecordingPlugin plugin;
    EXPECT_TRUE(plugin.Enabled());
    EXPECT_EQ(plugin.AuxPageCount(), 0);
    EXPECT_FALSE(plugin.SearchTextRequired());
    EXPECT_FALSE(plugin.BreakIfNotAvailable());
    EXPECT_EQ(plugin.PrepareSearchText(u"Porsche 911 Ж"), u"Porsche%20911%20%D0%96");
    EXPECT_EQ(plugin.PrepareTextValue(u"x y"), u"x y");
    try {
        (void)plugin.GetAuxPageURL(0);
        FAIL() << "expected Out of bounds";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Out of bounds");
    }
}

} // namespace
} // namespace ortelan
