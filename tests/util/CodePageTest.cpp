#include "util/CodePage.h"

#include "util/Utf16Text.h"

#include <gtest/gtest.h>
#include <utility>

namespace ortelan {
namespace {

TEST(CodePage, SingleBytePagesDecodeTheirOwnLetters) {
    EXPECT_EQ(DecodeBytes("\xC6\xE0", cpWindows1251), u"Жа");
    EXPECT_EQ(DecodeBytes("\xDF", cpWindows1252), u"ß");
    EXPECT_EQ(DecodeBytes("\xE8\x9A", cpWindows1250), u"čš");
    EXPECT_EQ(DecodeBytes("\xDF", cpAnsi), u"Я");
}

TEST(CodePage, UndefinedBytesRoundTripAsControlCharacters) {
    // Windows-1251 leaves 0x98 undefined; 1252 leaves 0x81 and 1250 0x83 undefined.
    EXPECT_EQ(DecodeBytes("\x98", cpWindows1251), u"\u0098");
    EXPECT_EQ(EncodeText(u"\u0098", cpWindows1251), "\x98");
    EXPECT_EQ(DecodeBytes("\x81", cpWindows1252), u"\u0081");
    EXPECT_EQ(EncodeText(u"\u0081", cpWindows1252), "\x81");
    EXPECT_EQ(EncodeText(DecodeBytes("\x83", cpWindows1250), cpWindows1250), "\x83");
}

TEST(CodePage, EveryByteOfTheSingleBytePagesSurvivesARoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    for (const int cp : {cpWindows1250, cpWindows1251, cpWindows1252}) {
        EXPECT_EQ(EncodeText(DecodeBytes(all, cp), cp), all) << cp;
    }
}

TEST(CodePage, UTF8ReadThroughTheAnsiPageLosesNothing) {
    // «Ø» is C3 98 and «Ę» C4 98: both hold the byte Windows-1251 leaves undefined.
    const std::string utf8 = ToUtf8(u"Øl Ęa");
    const std::u16string asAnsi = DecodeBytes(utf8, cpAnsi);
    EXPECT_EQ(DecodeBytes(EncodeText(asAnsi, cpAnsi), cpUTF8), u"Øl Ęa");
}

TEST(CodePage, CharactersASingleBytePageCannotHoldBecomeQuestionMarks) {
    EXPECT_EQ(EncodeText(u"a中ß", cpWindows1251), "a??");
    EXPECT_EQ(EncodeText(u"ß€", cpWindows1252), "\xDF\x80");
}

TEST(CodePage, InvalidUnicodeInputNeverFails) {
    EXPECT_EQ(DecodeBytes("a\xFF"
                          "b",
                          cpUTF8),
              u"a\uFFFDb");
    EXPECT_EQ(DecodeBytes("a\xE2\x82", cpUTF8), u"a\uFFFD\uFFFD");
    EXPECT_EQ(DecodeBytes(std::string("a\0b", 3), cpUTF8), std::u16string(u"a\0b", 3));
    EXPECT_EQ(DecodeBytes(std::string("a\0b", 3), cpUTF16LE), u"a\uFFFD"); // odd tail byte
    EXPECT_EQ(EncodeText(u"x\xD800y", cpUTF8), "x\xEF\xBF\xBDy");
}

// The decoder reads well-formed UTF-8 itself and leaves the rest to iconv; both must give the
// same text at every edge of well-formedness.
TEST(CodePage, UTF8DecodesExactlyAsIconvDoes) {
    const std::string_view inputs[] = {
        "Porsche 911",
        "\xC2\x80 \xDF\xBF",                      // smallest and largest two-byte forms
        "\xC0\x80 \xC1\xBF",                      // overlong two-byte forms
        "\xE0\xA0\x80 \xE0\x80\x80",              // smallest three-byte form, overlong one
        "\xED\x9F\xBF \xED\xA0\x80 \xED\xBF\xBF", // U+D7FF and encoded surrogates
        "\xEE\x80\x80 \xEF\xB7\x90 \xEF\xBF\xBE \xEF\xBF\xBF", // private use, non-characters
        "\xEF\xBB\xBFx",                     // a byte-order mark inside the text stays
        "\xF0\x90\x80\x80 \xF4\x8F\xBF\xBF", // first and last supplementary characters
        "\xF4\x90\x80\x80 \xF0\x80\x80\x80 \xF5\x80\x80\x80", // beyond U+10FFFF, overlong
        "\x80 \xBF \xFE \xFF",                // lone continuations, never-valid bytes
        "\xE2\x82",                           // cut off at the end
        "\xE2\x82\xACx\xE2\x82y\xF0\x9F\x98", // valid, cut off, cut off at the end
    };
    TIconv iconv("UTF-16LE", "UTF-8");
    for (const std::string_view input : inputs) {
        const std::string bytes = iconv.Convert(input, 1, "\xFD\xFF");
        const std::u16string expected(reinterpret_cast<const char16_t*>(bytes.data()),
                                      bytes.size() / 2);
        EXPECT_EQ(DecodeBytes(input, cpUTF8), expected) << input;
    }
    EXPECT_EQ(DecodeBytes("\xF0\x90\x80\x80\xE2\x82\xAC", cpUTF8), u"\U00010000\u20AC");
}

TEST(CodePage, UTF16InBothByteOrders) {
    EXPECT_EQ(DecodeBytes(std::string("\x16\x04z\x00", 4), cpUTF16LE), u"Жz");
    EXPECT_EQ(DecodeBytes(std::string("\x04\x16\x00z", 4), cpUTF16BE), u"Жz");
    EXPECT_EQ(EncodeText(u"Ж", cpUTF16BE), std::string("\x04\x16", 2));
    EXPECT_EQ(DecodeBytes(std::string("\x3D\xD8\x00\xDE", 4), cpUTF16LE), u"\U0001F600");
}

TEST(CodePage, UnknownCodePageReadsAsAnsi) {
    EXPECT_EQ(DecodeBytes("\xDF", 4242), u"Я");
}

TEST(Text, TrimAndCaseHelpers) {
    EXPECT_EQ(Trim(u" \t\r\n a b \x01"), u"a b");
    EXPECT_EQ(Trim(u"   "), u"");
    EXPECT_TRUE(SameTextAscii(u"DiV", u"div"));
    EXPECT_FALSE(SameTextAscii(u"Ä", u"ä"));
    EXPECT_TRUE(SameText(u"Äpfel", u"äPFEL"));
    EXPECT_TRUE(SameText(u"ЖУК", u"жук"));
    EXPECT_FALSE(SameText(u"abc", u"abd"));
    EXPECT_EQ(UpperAsciiCopy(u"tdä"), u"TDä");
}

// The inline comparison must answer as SameText does, non-ASCII units after ASCII ones
// included (the Kelvin sign folds to "k").
TEST(Text, QuickComparisonAgreesWithSameText) {
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"href", u"HREF"},    {u"href", u"HREX"},     {u"", u""},           {u"src", u"srcs"},
        {u"\u212Aey", u"KEY"}, {u"ke\u212A", u"KEK"},  {u"Äpfel", u"äPFEL"}, {u"ab", u"a\u00E4"},
        {u"ЖУК", u"жук"},      {u"class=", u"CLASS="}, {u"[", u"{"},         {u"@", u"`"},
    };
    for (const auto& [a, b] : cases) {
        EXPECT_EQ(SameTextQuick(a, b), SameText(a, b)) << ToUtf8(a) << " " << ToUtf8(b);
    }
}

TEST(Text, LetterOrDigitFollowsUnicodeClasses) {
    for (const char16_t c : std::u16string_view(u"aZ09ЖßĘ中")) {
        EXPECT_TRUE(IsLetterOrDigit(c)) << static_cast<int>(c);
    }
    for (const char16_t c : std::u16string_view(u"!-/?<> \u00A0\xD800")) {
        EXPECT_FALSE(IsLetterOrDigit(c)) << static_cast<int>(c);
    }
}

} // namespace
} // namespace ortelan
