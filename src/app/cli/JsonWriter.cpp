#include "app/cli/JsonWriter.h"

#include "app/cli/TerminalText.h"
#include "util/Utf16Text.h"

#include <array>

namespace ortelan::cli {

namespace {

struct TShortEscape {
    char16_t Character;
    std::u16string_view Escape;
};

constexpr std::array<TShortEscape, 5> ShortEscapes{{
    {u'"', u"\\\""},
    {u'\\', u"\\\\"},
    {u'\n', u"\\n"},
    {u'\r', u"\\r"},
    {u'\t', u"\\t"},
}};

constexpr std::u16string_view HexDigits = u"0123456789abcdef";

// Every control character other than the short escapes is written as \u00XX: JSON requires it
// only below U+0020, but DEL and the C1 controls (U+009B starts an escape sequence on some
// terminals) are no safer raw in output a person may read.
void AppendEscaped(std::u16string& out, char16_t c) {
    for (const TShortEscape& escape : ShortEscapes) {
        if (escape.Character == c) {
            out += escape.Escape;
            return;
        }
    }
    if (!IsControlCharacter(c)) {
        out += c;
        return;
    }
    out += u"\\u00";
    out += HexDigits[(c >> 4) & 0xF];
    out += HexDigits[c & 0xF];
}

} // namespace

std::string JsonString(std::u16string_view text) {
    std::u16string literal;
    literal.reserve(text.size() + 2);
    literal += u'"';
    for (const char16_t c : text) {
        AppendEscaped(literal, c);
    }
    literal += u'"';
    return ToUtf8(literal);
}

std::string JsonString(std::string_view utf8) {
    return JsonString(FromUtf8(utf8));
}

void TJsonObject::Key(std::string_view key) {
    if (!FBody.empty()) {
        FBody += ',';
    }
    FBody += JsonString(key);
    FBody += ':';
}

TJsonObject& TJsonObject::Add(std::string_view key, std::u16string_view text) {
    Key(key);
    FBody += JsonString(text);
    return *this;
}

TJsonObject& TJsonObject::Add(std::string_view key, std::string_view utf8) {
    Key(key);
    FBody += JsonString(utf8);
    return *this;
}

TJsonObject& TJsonObject::Add(std::string_view key, std::int64_t number) {
    Key(key);
    FBody += std::to_string(number);
    return *this;
}

TJsonObject& TJsonObject::AddBool(std::string_view key, bool value) {
    Key(key);
    FBody += value ? "true" : "false";
    return *this;
}

TJsonObject& TJsonObject::AddRaw(std::string_view key, std::string_view json) {
    Key(key);
    FBody += json;
    return *this;
}

} // namespace ortelan::cli
