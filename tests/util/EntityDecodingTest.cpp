/*
 * Checks the HTML entity decoder against its 100-row name table and against the restarting
 * reference decoder. Table rows keep their order and replacement characters, fixed inputs give
 * fixed outputs, and random texts decode as the reference does.
 */
#include "util/EntityDecoding.h"

#include "util/EntityTable.h"
#include "util/NaiveEntityDecoding.h"

#include <gtest/gtest.h>
#include <random>

namespace ortelan {
namespace {

using test::NaiveDecode;

TEST(EntityTable, RowsInTheirOrderWithAnsiReplacements) {
    const auto& table = EntityTable();
    // Row numbers are one-based. Latin-1 names map to characters such as Я for szlig, not to their
    // Latin-1 letters.
    ASSERT_EQ(table.size(), 100u);
    struct Row {
        std::size_t Number;
        std::u16string_view Name;
        char16_t Replacement;
    };
    const Row rows[] = {
        {1, u"nbsp", u' '},        {2, u"quot", u'"'},         {3, u"amp", u'&'},
        {4, u"lt", u'<'},          {5, u"gt", u'>'},           {6, u"iexcl", u'\u040E'},
        {9, u"curren", u'\u00A4'}, {13, u"uml", u'\u0401'},    {14, u"copy", u'\u00A9'},
        {30, u"sup1", u'\u2116'},  {37, u"Agrave", u'\u0410'}, {60, u"times", u'\u0427'},
        {68, u"szlig", u'\u042F'}, {73, u"auml", u'\u0434'},   {96, u"ucirc", u'\u044B'},
        {97, u"uuml", u'\u044C'},  {100, u"yuml", u'\u044F'},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(table[row.Number - 1].Name, row.Name) << row.Number;
        EXPECT_EQ(table[row.Number - 1].Replacement, row.Replacement) << row.Number;
    }
}

TEST(EntityDecoding, DocumentedCases) {
    struct Case {
        std::u16string_view In;
        std::u16string_view Out;
    };
    // &amp;lt; gives < because lt's row follows amp's, while &amp;quot; keeps &quot; because
    // quot's row comes first. Named references need ";" and exact case. Numeric ones need no ";",
    // read only decimal digits, and give a space when the digits are empty or too large. Otherwise
    // they keep the value modulo 65536: 128512 - 65536 = 62976, which is U+F600.
    const Case cases[] = {
        {u"&nbsp;", u" "},
        {u"&szlig;", u"Я"},
        {u"&AMP;", u"&AMP;"},
        {u"&amp", u"&amp"},
        {u"&amp;lt;", u"<"},
        {u"&amp;quot;", u"&quot;"},
        {u"&amp;nbsp;", u"&nbsp;"},
        {u"&amp;amp;amp;", u"&"},
        {u"&amp;#65;", u"A"},
        {u"&#65;&#66", u"AB"},
        {u"&#38;#38;", u"&"},
        {u"&#;", u" "},
        {u"&#x41;", u" x41;"},
        {u"&#99999999999;", u" "},
        {u"&#128512;", u"\uF600"},
        {u"&&#35;65;", u"A"},
        {u"A&amp;B\tC", u"A&B\tC"},
        {u"&yuml;&uuml;", u"яь"},
        {u"plain text", u"plain text"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeHTMLEntities(c.In), c.Out) << std::string(c.In.begin(), c.In.end());
    }
}

TEST(EntityDecoding, ScannerReplacementStopsBeforeUuml) {
    // Scanner rows reach ucirc (row 96) but not uuml (row 97), and numeric references are left
    // alone.
    EXPECT_EQ(ReplaceNamedEntities(u"a&amp;b &ucirc; &uuml; &yuml; &#65;", ScannerEntityRowCount),
              u"a&b ы &uuml; &yuml; &#65;");
}

// Random texts built from the pieces that interact: "&", "#", ";", digits and entity names.
std::u16string RandomEntityText(std::mt19937& random) {
    static const std::u16string_view pieces[] = {
        u"&",    u"#",    u";",     u"3",    u"5",    u"8", u"6", u"0",     u"amp",   u"lt",
        u"nbsp", u"quot", u"szlig", u"yuml", u"uuml", u"x", u" ", u"&amp;", u"&#38;", u"&#35;"};
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(0, 14);
    std::u16string text;
    for (int n = length(random); n > 0; --n) {
        text += pieces[pick(random)];
    }
    return text;
}

TEST(EntityDecoding, OnePassGivesTheResultOfRestartingReplacement) {
    // The fixed seed keeps failures reproducible. Texts of at most 14 pieces stay short enough for
    // the quadratic reference.
    std::mt19937 random(20261213);
    for (int i = 0; i < 50000; ++i) {
        const std::u16string text = RandomEntityText(random);
        ASSERT_EQ(DecodeHTMLEntities(text), NaiveDecode(text, EntityRowCount, true))
            << std::string(text.begin(), text.end());
        ASSERT_EQ(ReplaceNamedEntities(text, ScannerEntityRowCount),
                  NaiveDecode(text, ScannerEntityRowCount, false))
            << std::string(text.begin(), text.end());
    }
}

} // namespace
} // namespace ortelan
