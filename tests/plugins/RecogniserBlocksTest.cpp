// The building blocks the shop recognisers share: offer rows and prices in the value table, the
// offer area with its table depth, labels as page text carries them, scales and whole numbers.

#include "plugins/DiecastPlugin.h"
#include "plugins/ModelissimoPlugin.h"
#include "plugins/RecogniserHelpers.h"
#include "plugins/RitmonexxPlugin.h"
#include "support/PluginTestKit.h"
#include "util/CodePage.h"
#include "util/PageText.h"
#include "util/Recoding.h"
#include "util/Utf16Text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ortelan::test {
namespace {

using namespace plugin;

// A recogniser made of the blocks alone: "<tr>" begins an offer row, the text after "<b>" is
// stored as the name and the text after "<i>" as the price; separators as a Russian shop writes
// them ("1 234,50").
class TBlocksPlugin final : public TDiecastPlugin {
public:
    int ColumnCount() const override { return 2; }
    std::u16string GetColumnName(int AIndex) const override {
        return AIndex == 0 ? u"ItemName" : AIndex == 1 ? u"ItemPrice" : u"";
    }
    bool IsProducerColumn(int) const override { return false; }
    TCurrencyKind CurrencyKind() const override { return TCurrencyKind::ckRUB; }
    std::u16string URLTemplate() const override { return u"http://blocks.test/?q=%s"; }
    std::u16string ResourceName() const override { return u"BLOCKS"; }
    std::u16string ResourceURL() const override { return u"http://blocks.test/"; }
    std::u16string UID() const override { return u"{00000000-0000-0000-0000-000000000000}"; }
    char16_t GetThousandSeparator() const override { return u' '; }
    char16_t GetDecimalSeparator() const override { return u','; }

private:
    enum TNext : std::uint8_t { nNothing, nName, nPrice };

    void DoContentBeforeParse(const void*) override {
        RestartOfferRows();
        FNext = nNothing;
    }
    void DoContentTag(TTextArg szTagName, TAttributes, TPosition, TPosition) override {
        if (IsTag(szTagName, u"tr")) {
            BeginOfferRow();
        } else if (IsTag(szTagName, u"b")) {
            FNext = nName;
        } else if (IsTag(szTagName, u"i")) {
            FNext = nPrice;
        }
    }
    void DoContentText(TTextArg szText, TPosition, TPosition) override {
        if (FNext == nName) {
            StoreValue(0, szText);
        } else if (FNext == nPrice) {
            StorePrice(1, szText);
        }
        FNext = nNothing;
    }

    TNext FNext = nNothing;
};

// Each row as name|price.
std::vector<std::u16string> Rows(const TPlugin& plugin) {
    std::vector<std::u16string> rows;
    rows.reserve(static_cast<std::size_t>(plugin.RowCount()));
    for (int row = 0; row < plugin.RowCount(); ++row) {
        rows.push_back(plugin.GetValue(row, 0) + u"|" + plugin.GetValue(row, 1));
    }
    return rows;
}

TEST(RecogniserBlocks, OfferRows) {
    struct Case {
        const char* What;
        std::u16string_view Page;
        std::vector<std::u16string> Rows;
    };
    const Case cases[] = {
        {"offers one after another", u"<tr><b>A<tr><b>B", {u"A|", u"B|"}},
        {"offers that store nothing before the first value leave it row 0",
         u"<tr><tr><tr><b>A<tr><b>B",
         {u"A|", u"B|"}},
        {"a value before the first offer goes to row 0", u"<b>A<tr><b>B", {u"A|", u"B|"}},
        {"later, an offer that stores nothing leaves its row empty",
         u"<tr><b>A<tr><tr><b>B",
         {u"A|", u"|", u"B|"}},
        {"a second value of one offer replaces the first", u"<tr><b>A<b>B", {u"B|"}},
        {"no offer", u"<p>text</p>", {}},
    };
    TBlocksPlugin plugin;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // One plugin for every page: each content page starts again at row 0. A text run is
        // reported when the next tag begins.
        ParseContent(plugin, TStringList{std::u16string(c.Page) + u"<p>"});
        EXPECT_EQ(Rows(plugin), c.Rows);
    }
}

TEST(RecogniserBlocks, StorePriceReadsThePluginsSeparators) {
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"1 234,50 руб.", u"1234.5"},
        {u"Цена: 990 руб.", u"990"},
        {u"12,345", u"12.345"},
        {u"-5,00", u"5"}, // a sign is skipped with the other characters before the digits
        {u"0,00", u"0"},
        {u"по запросу", u"0"},
        {u" ", u"0"},
        {u"1.5", u"1"}, // a full stop is not this shop's decimal separator
    };
    TBlocksPlugin plugin;
    for (const auto& [text, price] : cases) {
        ParseContent(plugin, TStringList{u"<tr><i>" + std::u16string(text) + u"</i>"});
        EXPECT_EQ(Rows(plugin), std::vector<std::u16string>{u"|" + std::u16string(price)})
            << ToUtf8(text);
    }
}

// Tags one at a time, as a recogniser of an area that is one table sees them; the tags read
// inside the area are returned, a closing table marked "(closed)".
std::vector<std::u16string> ReadInTableArea(TOfferArea& area,
                                            const std::vector<std::u16string_view>& tags) {
    std::vector<std::u16string> read;
    for (const std::u16string_view tag : tags) {
        if (tag == u"table class=offers") {
            area.Begin();
        }
        if (!area.IsOpen()) {
            continue;
        }
        const std::u16string_view name = tag.substr(0, tag.find(u' '));
        const TTableStep step = area.FollowTables(name);
        EXPECT_EQ(step, IsTag(name, u"table")    ? TTableStep::Opened
                        : IsTag(name, u"/table") ? TTableStep::Closed
                                                 : TTableStep::Other)
            << ToUtf8(tag);
        read.push_back(std::u16string(name) + (step == TTableStep::Closed ? u"(closed)" : u""));
    }
    return read;
}

TEST(RecogniserBlocks, OfferAreaOfOneTable) {
    struct Case {
        const char* What;
        std::vector<std::u16string_view> Tags;
        std::vector<std::u16string> Read;
    };
    const Case cases[] = {
        {"nothing before the area's table, nothing after its close",
         {u"td", u"table", u"/table", u"table class=offers", u"td", u"/table", u"td"},
         {u"table", u"td", u"/table(closed)"}},
        {"nested tables raise and lower the depth",
         {u"table class=offers", u"table", u"td", u"TABLE", u"/table", u"/Table", u"td", u"/table",
          u"td"},
         {u"table", u"table", u"td", u"TABLE", u"/table(closed)", u"/Table(closed)", u"td",
          u"/table(closed)"}},
        {"once ended, the area does not begin again on the page",
         {u"table class=offers", u"/table", u"table class=offers", u"td"},
         {u"table", u"/table(closed)"}},
        {"no area's table, nothing read", {u"table", u"td", u"/table"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TOfferArea area;
        EXPECT_EQ(ReadInTableArea(area, c.Tags), c.Read);
        // Reset for the next page: the area may begin again.
        area.Reset();
        EXPECT_FALSE(area.IsOpen());
        area.Begin();
        EXPECT_TRUE(area.IsOpen());
    }
}

TEST(RecogniserBlocks, OfferAreaBeginsAndEndsOnce) {
    TOfferArea area;
    EXPECT_FALSE(area.IsOpen());
    area.Begin();
    area.Begin();
    EXPECT_TRUE(area.IsOpen());
    area.End();
    EXPECT_FALSE(area.IsOpen());
    area.Begin();
    EXPECT_FALSE(area.IsOpen());
    area.Reset();
    area.End(); // ended before it began: it cannot begin on this page
    area.Begin();
    EXPECT_FALSE(area.IsOpen());
}

TEST(RecogniserBlocks, LabelsAsReadInAnsi) {
    struct Case {
        std::u16string_view Label;
        int CodePage;
        std::u16string_view AsRead;
    };
    const Case cases[] = {
        {u"Výrobce:", cpWindows1250, u"V\u044Drobce:"},
        {u"Katalogové číslo:", cpWindows1250, u"Katalogov\u0439 \u0438\u043Dslo:"},
        {u"Maßstab", cpWindows1252, u"MaЯstab"},
        {u"Bücher", cpWindows1252, u"Bьcher"},
        {u"Militär-Fahrzeuge", cpWindows1252, u"Militдr-Fahrzeuge"},
        {u"Stück", cpWindows1252, u"Stьck"},
        {u"Zur Zeit nicht verfügbar.", cpWindows1252, u"Zur Zeit nicht verfьgbar."},
        {u"Производитель:", cpWindows1251, u"Производитель:"},
        {u"Cena", cpWindows1250, u"Cena"},
        // A UTF-8 shop: each of its bytes is one character.
        {u"Maßstab", cpUTF8, u"Ma\u0413\u045Fstab"},
        {u"", cpWindows1250, u""},
    };
    for (const Case& c : cases) {
        const std::u16string asRead = AsReadInAnsi(c.Label, c.CodePage);
        EXPECT_EQ(asRead, c.AsRead) << ToUtf8(c.Label) << " " << c.CodePage;
        // What page loading makes of the shop's own bytes.
        const TStringList page = BytesToLines(EncodeText(c.Label, c.CodePage));
        EXPECT_EQ(page.IsEmpty() ? u"" : page[0], asRead) << ToUtf8(c.Label);
        if (c.CodePage != cpUTF8) {
            EXPECT_EQ(ReReadAs(asRead, c.CodePage), c.Label) << ToUtf8(c.Label);
        }
    }
}

TEST(RecogniserBlocks, ScaleAfterALabel) {
    struct Case {
        std::u16string_view Text;
        std::size_t From;
        std::u16string_view Scale;
    };
    const Case cases[] = {
        {u"Maßstab 1:43", 7, u"1:43"},
        {u"Maßstab   1:18", 7, u"1:18"},
        {u"Maßstab 1:43 Resin", 7, u"1:43"},
        {u"Maßstab: 1:43", 7, u":"}, // the colon is the word after the label
        {u"Maßstab M1:8x7", 7, u"1:87"},
        {u"Maßstab 1/43", 7, u"143"},
        {u"Maßstab", 7, u""},
        {u"Maßstab ", 7, u""},
        {u"Maßstab   ", 7, u""},
        {u"Maßstab  7", 7, u"7"},
        {u"Maßstab\t1:43", 7, u"1:43"}, // only spaces separate
        {u"Porsche MaЯstab 1:43", 15, u"1:43"},
        {u"short", 9, u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScaleAfterLabel(c.Text, c.From), c.Scale) << ToUtf8(c.Text);
    }
    for (const char16_t c : u"0123456789:") {
        EXPECT_EQ(IsScaleChar(c), c != 0) << static_cast<int>(c);
    }
    for (const char16_t c : u"/ .x\uFF11") {
        EXPECT_FALSE(IsScaleChar(c)) << static_cast<int>(c);
    }
}

TEST(RecogniserBlocks, WholeNumbers) {
    const std::pair<std::u16string_view, std::int32_t> cases[] = {
        {u"12345", 12345},
        {u"Art.-Nr.: 0815", 815},
        {u"007", 7},
        {u"12 345", 12345},       // the thousands separator is dropped
        {u"12 345 EUR 6", 12345}, // the number ends at the first other character
        {u"-42", 42},             // a sign is skipped with everything before the first digit
        {u"+42", 42},
        {u"12,5", 0}, // a decimal separator among the digits: no whole number
        {u"12,", 0},
        {u"12.5", 12}, // a full stop is no separator here: it ends the number
        {u"2147483647", 2147483647},
        {u"2147483648", 0},
        {u"99999999999999999999", 0},
        {u"", 0},
        {u"Nr. –", 0},
        {u"\uFF11\uFF12", 0}, // full-width digits are no digits
        {u" \t 42 \n", 42},
    };
    for (const auto& [text, number] : cases) {
        EXPECT_EQ(WholeNumberIn(text, u' ', u','), number) << ToUtf8(text);
    }
}

// Every text up to five characters long made of digits, the separators and a few others reads
// alike through WholeNumberIn and through ParsePrice's whole units, with the separators of a
// shop that writes "1 234,50" and of one that writes "1,234.50".
TEST(RecogniserBlocks, WholeNumbersReadAsParsePriceReadsWholeUnits) {
    const std::u16string alphabet = u"09 ,.-a\t\u00A0";
    const TModelissimoPlugin spaceAndComma(1);
    const TRitmonexxPlugin commaAndFullStop;
    std::vector<std::u16string> texts{u""};
    for (std::size_t begin = 0, length = 1; length <= 5; ++length) {
        const std::size_t end = texts.size();
        for (std::size_t i = begin; i < end; ++i) {
            for (const char16_t c : alphabet) {
                texts.push_back(texts[i] + c);
            }
        }
        begin = end;
    }
    texts.push_back(u"2147483647");
    texts.push_back(u"2 147 483 648");
    texts.push_back(u"21,474,836,470");
    int compared = 0;
    for (const std::u16string& text : texts) {
        for (const TPlugin* shop : {static_cast<const TPlugin*>(&spaceAndComma),
                                    static_cast<const TPlugin*>(&commaAndFullStop)}) {
            const std::int64_t expected = shop->ParsePrice(text, true).Raw() / TCurrency::Scale;
            ASSERT_EQ(
                WholeNumberIn(text, shop->GetThousandSeparator(), shop->GetDecimalSeparator()),
                expected)
                << ToUtf8(text);
            ++compared;
        }
    }
    EXPECT_GT(compared, 100000);
}

} // namespace
} // namespace ortelan::test
