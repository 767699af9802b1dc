/*
 * Gives shop recognisers one small vocabulary over the text utilities. Most functions forward to a
 * single library call, while a few parse digit runs, scales and whole numbers themselves. None
 * keeps any state, so they may be called in any order. Attribute tests treat an empty value the
 * same as a missing attribute.
 */
#include "plugins/RecogniserHelpers.h"

#include "util/CodePage.h"
#include "util/Recoding.h"
#include "util/UrlEncoding.h"
#include "util/Utf16Text.h"

#include <climits>

namespace ortelan::plugin {

bool IsTag(std::u16string_view szTagName, std::u16string_view ATagName) {
    return SameTextAscii(szTagName, ATagName);
}

std::u16string_view AttributeValue(const TWebAttributes& Attributes, std::u16string_view AName) {
    return Attributes.Value(AName);
}

bool HasAttribute(const TWebAttributes& Attributes, std::u16string_view AName) {
    return !Attributes.Value(AName).empty();
}

bool AttributeIs(const TWebAttributes& Attributes, std::u16string_view AName,
                 std::u16string_view AValue) {
    const std::u16string_view value = Attributes.Value(AName);
    // Because an empty value counts as absent, an empty AValue never matches.
    return !value.empty() && SameTextAscii(value, AValue);
}

bool SameAscii(std::u16string_view a, std::u16string_view b) {
    return SameTextAscii(a, b);
}

std::u16string Trimmed(std::u16string_view AText) {
    return TrimCopy(AText);
}

bool BeginsWith(std::u16string_view AText, std::u16string_view APrefix) {
    return AText.starts_with(APrefix);
}

bool Contains(std::u16string_view AText, std::u16string_view APart) {
    return AText.find(APart) != std::u16string_view::npos;
}

std::u16string DigitsAt(std::u16string_view AText, std::size_t AIndex) {
    std::u16string digits;
    // For example, "ab12c" read from index 2 gives "12".
    for (std::size_t i = AIndex; i < AText.size() && IsAsciiDigit(AText[i]); ++i) {
        digits.push_back(AText[i]);
    }
    return digits;
}

std::u16string ReReadAs(std::u16string_view AText, int ACodePage) {
    return RecodeFromAnsi(AText, ACodePage);
}

std::u16string AsReadInAnsi(std::u16string_view AText, int ACodePage) {
    return DecodeBytes(EncodeText(AText, ACodePage), cpAnsi);
}

std::u16string PriceText(TCurrency APrice) {
    return CurrencyToText(APrice);
}

std::u16string URLEncodeInCodePage(std::u16string_view AText, int ACodePage) {
    return URLEncodeAnsi(RecodeToAnsi(AText, ACodePage));
}

std::u16string Replaced(std::u16string_view AText, char16_t AFrom, char16_t ATo) {
    std::u16string result(AText);
    for (char16_t& c : result) {
        if (c == AFrom) {
            c = ATo;
        }
    }
    return result;
}

int IntegerOr(std::u16string_view AText, int ADefault) {
    return ReadInteger(AText).value_or(ADefault);
}

std::int32_t WholeNumberIn(std::u16string_view AText, char16_t AThousands, char16_t ADecimal) {
    // With "." as thousands and "," as decimal, "€ 1.234" is skipped to its "1", the "." is
    // dropped and the result is 1234. "12,50" reaches the "," and gives 0.
    std::u16string_view text = Trim(AText);
    while (!text.empty() && !IsAsciiDigit(text.front())) {
        text.remove_prefix(1);
    }
    // The 64-bit accumulator is checked after every digit, so it passes INT32_MAX by at most one
    // step. That step is about ten times INT32_MAX, well within int64, so it cannot overflow.
    std::int64_t value = 0;
    for (const char16_t c : text) {
        if (c == AThousands) {
            continue;
        }
        if (c == ADecimal) {
            return 0;
        }
        if (!IsAsciiDigit(c)) {
            break;
        }
        value = value * 10 + (c - u'0');
        if (value > INT32_MAX) {
            return 0;
        }
    }
    return static_cast<std::int32_t>(value);
}

std::u16string ScaleAfterLabel(std::u16string_view AText, std::size_t AFrom) {
    std::size_t i = AFrom;
    // Stopping one short of the end leaves i on a trailing space, so the loop below reads nothing
    // and the result is empty. In "Maßstab 1:43" from index 7, one space is skipped to index 8.
    while (i + 1 < AText.size() && AText[i] == u' ') {
        ++i;
    }
    std::u16string scale;
    for (; i < AText.size() && AText[i] != u' '; ++i) {
        if (IsScaleChar(AText[i])) {
            scale.push_back(AText[i]);
        }
    }
    return scale;
}

std::u16string ReplaceAll(std::u16string_view AText, std::u16string_view AFrom,
                          std::u16string_view ATo) {
    std::u16string result;
    std::size_t from = 0;
    // An empty AFrom fails the condition before any match, so the text comes back unchanged.
    // Searching resumes in the source after each replaced match, so "aaa" with "aa" replaced by
    // "b" gives "ba".
    for (std::size_t at = AText.find(AFrom); !AFrom.empty() && at != std::u16string_view::npos;
         at = AText.find(AFrom, from)) {
        result.append(AText.substr(from, at - from)).append(ATo);
        from = at + AFrom.size();
    }
    result.append(AText.substr(from));
    return result;
}

bool TrimmedAttributeIs(const TWebAttributes& Attributes, std::u16string_view AName,
                        std::u16string_view AValue) {
    const std::u16string_view value = Attributes.Value(AName);
    return !value.empty() && SameTextAscii(Trim(value), AValue);
}

std::u16string SpacesToPlus(std::u16string_view AText) {
    return Replaced(AText, u' ', u'+');
}

std::u16string ColumnNameAt(std::span<const std::u16string_view> ANames, int AIndex) {
    // Both bounds give an empty string; for example, index 8 is outside an eight-name table.
    if (AIndex < 0 || static_cast<std::size_t>(AIndex) >= ANames.size()) {
        return {};
    }
    return std::u16string(ANames[static_cast<std::size_t>(AIndex)]);
}

} // namespace ortelan::plugin
