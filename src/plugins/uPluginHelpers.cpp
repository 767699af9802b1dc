#include "plugins/uPluginHelpers.h"

#include "util/uText.h"
#include "util/uTextUtils.h"

namespace ortelan::plugin {

bool IsTag(std::u16string_view szTagName, std::u16string_view ATagName) {
    return SameTextAscii(szTagName, ATagName);
}

std::u16string_view AttributeValue(const TStringList& Attributes, std::u16string_view AName) {
    return Attributes.Value(AName);
}

bool HasAttribute(const TStringList& Attributes, std::u16string_view AName) {
    return !Attributes.Value(AName).empty();
}

bool AttributeIs(const TStringList& Attributes, std::u16string_view AName,
                 std::u16string_view AValue) {
    const std::u16string_view value = Attributes.Value(AName);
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
    for (std::size_t i = AIndex; i < AText.size() && IsAsciiDigit(AText[i]); ++i) {
        digits.push_back(AText[i]);
    }
    return digits;
}

std::u16string ReReadAs(std::u16string_view AText, int ACodePage) {
    return RecodeFromAnsi(AText, ACodePage);
}

std::u16string PriceText(TCurrency APrice) {
    return CurrencyToText(APrice);
}

std::int32_t DecimalOr(std::u16string_view AText, std::int32_t ADefault) {
    const bool negative = !AText.empty() && AText.front() == u'-';
    if (!AText.empty() && (AText.front() == u'-' || AText.front() == u'+')) {
        AText.remove_prefix(1);
    }
    if (AText.empty()) {
        return ADefault;
    }
    // One more than the largest value, so that the smallest negative value fits too.
    constexpr std::int64_t Limit = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    for (const char16_t c : AText) {
        if (!IsAsciiDigit(c)) {
            return ADefault;
        }
        magnitude = magnitude * 10 + (c - u'0');
        if (magnitude > Limit) {
            return ADefault;
        }
    }
    if (!negative && magnitude == Limit) {
        return ADefault;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

bool TrimmedAttributeIs(const TStringList& Attributes, std::u16string_view AName,
                        std::u16string_view AValue) {
    const std::u16string_view value = Attributes.Value(AName);
    return !value.empty() && SameTextAscii(Trim(value), AValue);
}

namespace {

// The href names its own scheme ("http:", "https:", "mailto:", ...): letters first, then
// letters, digits, "+", "-" or "." up to a ":".
bool HasScheme(std::u16string_view AHref) {
    const auto isLetter = [](char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    };
    if (AHref.empty() || !isLetter(AHref.front())) {
        return false;
    }
    for (const char16_t c : AHref.substr(1)) {
        if (c == u':') {
            return true;
        }
        if (!isLetter(c) && !IsAsciiDigit(c) && c != u'+' && c != u'-' && c != u'.') {
            return false;
        }
    }
    return false;
}

} // namespace

std::u16string SiteLink(std::u16string_view ASiteAddress, std::u16string_view AHref) {
    if (HasScheme(AHref)) {
        return std::u16string(AHref);
    }
    if (AHref.starts_with(u"//")) {
        const std::size_t colon = ASiteAddress.find(u':');
        return std::u16string(ASiteAddress.substr(0, colon + 1)) + std::u16string(AHref);
    }
    if (AHref.starts_with(u'/')) {
        return std::u16string(ASiteAddress) + std::u16string(AHref);
    }
    return std::u16string(ASiteAddress) + u"/" + std::u16string(AHref);
}

} // namespace ortelan::plugin
