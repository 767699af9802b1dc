#pragma once
// Small text helpers shared by every layer: trimming, case-insensitive comparison and
// character classes on UTF-16 code units.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ortelan {

// True for the characters the system treats as blanks when trimming: codes 0 to 32.
constexpr bool IsBlankOrControl(char16_t c) {
    return c <= 32;
}

// Removes leading and trailing characters with codes up to 32.
std::u16string_view Trim(std::u16string_view text);
std::u16string TrimCopy(std::u16string_view text);

constexpr char16_t UpperAscii(char16_t c) {
    return (c >= u'a' && c <= u'z') ? c - 32 : c;
}
constexpr char16_t LowerAscii(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? c + 32 : c;
}

// Letters a to z become A to Z; no other character changes.
std::u16string UpperAsciiCopy(std::u16string_view text);
std::u16string LowerAsciiCopy(std::u16string_view text);

// Whole-text equality ignoring ASCII letter case only.
bool SameTextAscii(std::u16string_view a, std::u16string_view b);

// Whole-text equality ignoring letter case in the Unicode sense (simple case mapping); the
// string lists (attribute lists, translation tables, page lists) compare this way.
bool SameText(std::u16string_view a, std::u16string_view b);

// SameText, with ASCII units compared inline: only from the first pair of differing units of
// which one is not ASCII does the Unicode comparison take over.
inline bool SameTextQuick(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char16_t x = a[i];
        const char16_t y = b[i];
        if (x == y) {
            continue;
        }
        if (x >= 128 || y >= 128) {
            return SameText(a.substr(i), b.substr(i));
        }
        if (LowerAscii(x) != LowerAscii(y)) {
            return false;
        }
    }
    return true;
}

// The unit SameText compares in place of c: two texts of equal length are SameText exactly when
// their units fold alike, so folded texts serve as hash keys for such names.
char16_t FoldCase(char16_t c);

// The text with every unit folded: texts are SameText exactly when their folded copies are
// equal, so a folded copy is a hash key for a set of names compared that way.
std::u16string FoldedCopy(std::u16string_view text);

// Unicode letter or decimal digit class of one UTF-16 code unit (a surrogate is neither).
bool IsLetterOrDigit(char16_t c);

constexpr bool IsAsciiDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// A whole text read as a decimal integer: an optional sign and digits, nothing else, within the
// signed 32-bit range; nothing otherwise.
std::optional<std::int32_t> ReadInteger(std::u16string_view AText);

// ASCII text (such as a literal of this program) as UTF-16, unit for unit.
std::u16string FromAscii(std::string_view ascii);

// Conversions between UTF-8 (the encoding of our terminal output and of command lines) and the
// UTF-16 page text. Invalid input never fails: it becomes U+FFFD.
std::u16string FromUtf8(std::string_view utf8);
std::string ToUtf8(std::u16string_view text);

} // namespace ortelan
