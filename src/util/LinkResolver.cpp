#include "util/LinkResolver.h"

#include "util/EntityTable.h"
#include "util/Utf16Text.h"

#include <algorithm>
#include <array>

namespace ortelan {

namespace {

constexpr char16_t ReplacementCharacter = u'\uFFFD';
constexpr char32_t LargestCodePoint = 0x10FFFF;

// The schemes a link may keep; the loader and the browser are handed nothing else.
constexpr std::array<std::u16string_view, 2> WebSchemes{u"http", u"https"};

bool IsAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsAsciiAlphanumeric(char16_t c) {
    return IsAsciiLetter(c) || IsAsciiDigit(c);
}

int HexDigitValue(char16_t c) {
    if (IsAsciiDigit(c)) {
        return c - u'0';
    }
    const char16_t lower = LowerAscii(c);
    return (lower >= u'a' && lower <= u'f') ? lower - u'a' + 10 : -1;
}

void AppendCodePoint(std::u16string& out, char32_t codePoint) {
    if (codePoint <= 0xFFFF) {
        out.push_back(static_cast<char16_t>(codePoint));
        return;
    }
    const char32_t offset = codePoint - 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
}

// "&#" and decimal digits or "&#x" and hexadecimal digits, at AText[AAt]; a reference in an
// attribute needs no ";". Appends the character and gives the length read, or 0 when there are
// no digits: then the text stays as written. No character has the value 0, a surrogate's or one
// past Unicode's range: such a reference stands for U+FFFD, as in browsers.
std::size_t NumericReference(std::u16string_view AText, std::size_t AAt, std::u16string& AOut) {
    std::size_t at = AAt + 2;
    const bool hex = at < AText.size() && (AText[at] == u'x' || AText[at] == u'X');
    const int base = hex ? 16 : 10;
    at += hex ? 1 : 0;
    const std::size_t digitsAt = at;
    char32_t value = 0;
    for (; at < AText.size(); ++at) {
        const int digit =
            hex ? HexDigitValue(AText[at]) : (IsAsciiDigit(AText[at]) ? AText[at] - u'0' : -1);
        if (digit < 0) {
            break;
        }
        // Past the range the value only needs to stay past it, not to grow without bound.
        value = value > LargestCodePoint ? value : value * base + digit;
    }
    if (at == digitsAt) {
        return 0;
    }
    if (at < AText.size() && AText[at] == u';') {
        ++at;
    }
    const bool noCharacter =
        value == 0 || value > LargestCodePoint || (value >= 0xD800 && value <= 0xDFFF);
    AppendCodePoint(AOut, noCharacter ? ReplacementCharacter : value);
    return at - AAt;
}

// The row of the longest name of the entity table that AText starts with, or none: "&notit"
// reads as "&not" and then "it", the way a browser matches names. Names are letters and digits.
const TEntityRow* LongestNameAtStart(std::u16string_view AText) {
    std::size_t run = 0;
    while (run < std::min(AText.size(), LongestEntityName()) && IsAsciiAlphanumeric(AText[run])) {
        ++run;
    }
    for (std::size_t length = run; length > 0; --length) {
        const std::size_t row = FindEntityRow(AText.substr(0, length));
        if (row < EntityRowCount) {
            return &EntityTable()[row];
        }
    }
    return nullptr;
}

// A named reference at AText[AAt]. Every name of the table may go without its ";", but in an
// attribute a name followed by "=" or a letter or digit is not a reference: "?a=1&copy=2" and
// "&notify" stay as written, as browsers leave them. Names outside the table stay too.
// Appends the character and gives the length read, or 0.
std::size_t NamedReference(std::u16string_view AText, std::size_t AAt, std::u16string& AOut) {
    const TEntityRow* row = LongestNameAtStart(AText.substr(AAt + 1));
    if (row == nullptr) {
        return 0;
    }
    const std::size_t end = AAt + 1 + row->Name.size();
    const bool terminated = end < AText.size() && AText[end] == u';';
    if (!terminated && end < AText.size() &&
        (AText[end] == u'=' || IsAsciiAlphanumeric(AText[end]))) {
        return 0;
    }
    AOut.push_back(row->Replacement);
    return end - AAt + (terminated ? 1 : 0);
}

// Character references decoded once, left to right, as a browser decodes an attribute value:
// "&amp;amp;" is "&amp;". The page-text decoder (DecodeHTMLEntities) is no fit for addresses: it
// decodes again what a reference produced, needs the ";" and turns a bare "&#" into a space.
std::u16string DecodeReferences(std::u16string_view AText) {
    std::u16string out;
    out.reserve(AText.size());
    std::size_t at = 0;
    while (at < AText.size()) {
        if (AText[at] != u'&') {
            const std::size_t next = std::min(AText.find(u'&', at), AText.size());
            out.append(AText.substr(at, next - at));
            at = next;
            continue;
        }
        const bool numeric = at + 1 < AText.size() && AText[at + 1] == u'#';
        const std::size_t read =
            numeric ? NumericReference(AText, at, out) : NamedReference(AText, at, out);
        if (read == 0) {
            out.push_back(u'&');
            ++at;
        } else {
            at += read;
        }
    }
    return out;
}

// Browsers drop the blanks and control characters around a link and every tab and line break
// inside it, so a link broken over lines ("java\nscript:") reads as one word.
std::u16string WithoutBreaks(std::u16string_view AText) {
    std::u16string out;
    for (const char16_t c : Trim(AText)) {
        if (c != u'\t' && c != u'\n' && c != u'\r') {
            out.push_back(c);
        }
    }
    return out;
}

// The scheme a link names ("mailto" of "mailto:x"): a letter, then letters, digits, "+", "-"
// or ".", up to a ":"; empty for a link without one. "a/b:c" and "1:43" name none.
std::u16string_view SchemeOf(std::u16string_view ALink) {
    if (ALink.empty() || !IsAsciiLetter(ALink.front())) {
        return {};
    }
    for (std::size_t i = 1; i < ALink.size(); ++i) {
        const char16_t c = ALink[i];
        if (c == u':') {
            return ALink.substr(0, i);
        }
        if (!IsAsciiAlphanumeric(c) && c != u'+' && c != u'-' && c != u'.') {
            return {};
        }
    }
    return {};
}

bool IsWebScheme(std::u16string_view AScheme) {
    for (const std::u16string_view scheme : WebSchemes) {
        if (SameTextAscii(AScheme, scheme)) {
            return true;
        }
    }
    return false;
}

// What follows "http:" or "https:" starts with "//" and a host: "https:/", "http:page" or
// "http:///x" name no address the loader could fetch or the window open.
bool NamesAHost(std::u16string_view AAfterScheme) {
    return AAfterScheme.starts_with(u"//") && AAfterScheme.size() > 2 &&
           AAfterScheme.find_first_of(u"/\\?#", 2) != 2;
}

// Browsers read "\" in a path as "/"; written as one, the loader asks for the page the browser
// would open. The query and fragment keep theirs.
std::u16string SlashesForBackslashes(std::u16string_view ALink) {
    std::u16string out(ALink);
    const std::size_t pathEnd = std::min(out.find_first_of(u"?#"), out.size());
    for (std::size_t i = 0; i < pathEnd; ++i) {
        if (out[i] == u'\\') {
            out[i] = u'/';
        }
    }
    return out;
}

} // namespace

std::u16string ResolveLink(std::u16string_view ASiteAddress, std::u16string_view AHref) {
    const std::u16string link = WithoutBreaks(DecodeReferences(AHref));
    if (link.empty()) {
        return {};
    }
    // A scheme of its own: http and https are the page's own choice of address and stay exactly;
    // "javascript:", "mailto:", "file:" and the like are nothing to load or to open.
    if (const std::u16string_view scheme = SchemeOf(link); !scheme.empty()) {
        return IsWebScheme(scheme) && NamesAHost(link.substr(scheme.size() + 1)) ? link
                                                                                 : std::u16string();
    }
    // "//host/path" names its host itself and takes the site's scheme. Only two real slashes
    // make one: "/\host" and "\\host" stay paths of the site below.
    if (link.starts_with(u"//")) {
        return std::u16string(ASiteAddress.substr(0, ASiteAddress.find(u':'))) + u':' + link;
    }
    // Everything else ("/path", "path", "?query", "#part") is read from the site's root, always
    // after a "/" of its own: "@evil.example/p" or ".other.example" glued to the host would make
    // a user name or another host of it.
    const std::u16string path = SlashesForBackslashes(link);
    std::u16string address(ASiteAddress);
    if (!path.starts_with(u'/')) {
        address.push_back(u'/');
    }
    return address + path;
}

} // namespace ortelan
