#include "util/Utf16Text.h"

#include "util/CodePage.h"

#include <climits>
#include <clocale>
#include <cwctype>
#include <locale.h>

namespace ortelan {

namespace {

// glibc's C.UTF-8 locale gives Unicode character classes and case mapping without touching the
// process-wide locale; the handle is made once and never changed.
locale_t Utf8CharacterLocale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    return locale;
}

} // namespace

char16_t FoldCase(char16_t c) {
    if (c < 128) {
        return LowerAscii(c);
    }
    if (c >= 0xD800 && c <= 0xDFFF) {
        return c;
    }
    const locale_t locale = Utf8CharacterLocale();
    if (locale == nullptr) {
        return c;
    }
    const wint_t lower = towlower_l(static_cast<wint_t>(c), locale);
    return lower <= 0xFFFF ? static_cast<char16_t>(lower) : c;
}

std::u16string_view Trim(std::u16string_view text) {
    while (!text.empty() && IsBlankOrControl(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlankOrControl(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::u16string TrimCopy(std::u16string_view text) {
    return std::u16string(Trim(text));
}

std::u16string UpperAsciiCopy(std::u16string_view text) {
    std::u16string result(text);
    for (char16_t& c : result) {
        c = UpperAscii(c);
    }
    return result;
}

std::u16string LowerAsciiCopy(std::u16string_view text) {
    std::u16string result(text);
    for (char16_t& c : result) {
        c = LowerAscii(c);
    }
    return result;
}

bool SameTextAscii(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

bool SameText(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && FoldCase(a[i]) != FoldCase(b[i])) {
            return false;
        }
    }
    return true;
}

std::u16string FoldedCopy(std::u16string_view text) {
    std::u16string folded(text);
    for (char16_t& c : folded) {
        c = FoldCase(c);
    }
    return folded;
}

bool IsLetterOrDigit(char16_t c) {
    if (c < 128) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || IsAsciiDigit(c);
    }
    if (c >= 0xD800 && c <= 0xDFFF) {
        return false;
    }
    const locale_t locale = Utf8CharacterLocale();
    return locale != nullptr && iswalnum_l(static_cast<wint_t>(c), locale) != 0;
}

std::u16string FromAscii(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

std::u16string FromUtf8(std::string_view utf8) {
    return DecodeBytes(utf8, cpUTF8);
}

std::string ToUtf8(std::u16string_view text) {
    return EncodeText(text, cpUTF8);
}

std::optional<std::int32_t> ReadInteger(std::u16string_view AText) {
    const bool negative = !AText.empty() && AText.front() == u'-';
    if (!AText.empty() && (AText.front() == u'-' || AText.front() == u'+')) {
        AText.remove_prefix(1);
    }
    if (AText.empty()) {
        return std::nullopt;
    }
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(INT32_MIN) : INT32_MAX;
    std::int64_t value = 0;
    for (const char16_t c : AText) {
        if (!IsAsciiDigit(c)) {
            return std::nullopt;
        }
        value = value * 10 + (c - u'0');
        if (value > limit) {
            return std::nullopt;
        }
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

} // namespace ortelan
