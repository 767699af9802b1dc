// Page text in the command-line tool's output: what a terminal is given, and JSON string
// literals.

#include "app/cli/JsonWriter.h"
#include "app/cli/TerminalText.h"
#include "support/HostileTexts.h"
#include "util/Utf16Text.h"

#include <gtest/gtest.h>
#include <optional>

namespace ortelan::cli {
namespace {

using test::HoldsNoRawControl;
using test::HostileTexts;
using test::THostileText;

// The UTF-8 of U+FFFD.
const std::string Replacement = "\xEF\xBF\xBD";

std::optional<char16_t> HexUnit(std::u16string_view digits) {
    if (digits.size() != 4) {
        return std::nullopt;
    }
    char16_t unit = 0;
    for (const char16_t d : digits) {
        const int value = d >= u'0' && d <= u'9'   ? d - u'0'
                          : d >= u'a' && d <= u'f' ? d - u'a' + 10
                          : d >= u'A' && d <= u'F' ? d - u'A' + 10
                                                   : -1;
        if (value < 0) {
            return std::nullopt;
        }
        unit = static_cast<char16_t>(unit * 16 + value);
    }
    return unit;
}

// A strict reader of one JSON string literal: valid UTF-8, nothing below U+0020 unescaped, only
// JSON's escapes. Nothing when the literal is not valid JSON.
std::optional<std::u16string> ReadJsonString(std::string_view literal) {
    if (literal.size() < 2 || literal.front() != '"' || literal.back() != '"') {
        return std::nullopt;
    }
    const std::string_view inner = literal.substr(1, literal.size() - 2);
    const std::u16string body = FromUtf8(inner);
    if (ToUtf8(body) != inner) {
        return std::nullopt; // not UTF-8
    }
    static constexpr std::u16string_view Escaped = u"\"\\/bfnrt";
    static constexpr std::u16string_view Meant = u"\"\\/\b\f\n\r\t";
    std::u16string text;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char16_t c = body[i];
        if (c < 0x20 || c == u'"') {
            return std::nullopt;
        }
        if (c != u'\\') {
            text += c;
            continue;
        }
        if (++i == body.size()) {
            return std::nullopt;
        }
        if (body[i] == u'u') {
            const std::optional<char16_t> unit =
                HexUnit(std::u16string_view(body).substr(i + 1, 4));
            if (!unit) {
                return std::nullopt;
            }
            text += *unit;
            i += 4;
            continue;
        }
        const std::size_t at = Escaped.find(body[i]);
        if (at == std::u16string_view::npos) {
            return std::nullopt;
        }
        text += Meant[at];
    }
    return text;
}

TEST(CliTerminalText, ControlCharactersBecomeReplacementCharactersOneForOne) {
    for (const THostileText& hostile : HostileTexts()) {
        EXPECT_EQ(TerminalText(hostile.Text), hostile.Terminal) << hostile.What;
        EXPECT_EQ(TerminalText(std::string_view(ToUtf8(hostile.Text))), ToUtf8(hostile.Terminal))
            << hostile.What;
        EXPECT_TRUE(HoldsNoRawControl(ToUtf8(hostile.Terminal), true)) << hostile.What;
    }
    // UTF-8 text (an error message): a C1 control, and a lone byte 9B that an 8-bit terminal
    // takes as CSI.
    EXPECT_EQ(TerminalText(std::string_view("a\xC2\x9B"
                                            "b\x9B"
                                            "c")),
              "a" + Replacement + "b" + Replacement + "c");
    EXPECT_EQ(TerminalText(u"Stra\u00DFe \u20AC \u00A0"), u"Stra\u00DFe \u20AC \u00A0");
}

TEST(CliJson, HostileTextsAreEscapedAndReadBackAsTheyWere) {
    for (const THostileText& hostile : HostileTexts()) {
        const std::string literal = JsonString(hostile.Text);
        EXPECT_EQ(literal, hostile.Json) << hostile.What;
        EXPECT_EQ(ReadJsonString(literal), hostile.Text) << hostile.What;
        EXPECT_TRUE(HoldsNoRawControl(literal, false)) << hostile.What;
    }
    // The short escapes stay as they were, so output without controls is unchanged byte for byte.
    EXPECT_EQ(JsonString(u"q\"b\\s/n\nr\rt\t\u00FC"), "\"q\\\"b\\\\s/n\\nr\\rt\\t\xC3\xBC\"");
    EXPECT_EQ(JsonString(std::string_view("bad \x9B")), "\"bad " + Replacement + "\"");
}

TEST(CliJson, EveryCharacterIsValidJsonAndNoControlIsWrittenRaw) {
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue; // surrogates: pairs are tested with the UTF-8 conversion
        }
        const std::u16string text{u'<', static_cast<char16_t>(c), u'>'};
        const std::string literal = JsonString(text);
        ASSERT_EQ(ReadJsonString(literal), text) << "U+" << std::hex << static_cast<int>(c);
        ASSERT_TRUE(HoldsNoRawControl(literal, false)) << "U+" << std::hex << static_cast<int>(c);
    }
}

} // namespace
} // namespace ortelan::cli
