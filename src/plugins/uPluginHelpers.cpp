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

std::u16string SpacesToPlus(std::u16string_view AText) {
    std::u16string text(AText);
    for (char16_t& c : text) {
        if (c == u' ') {
            c = u'+';
        }
    }
    return text;
}

} // namespace ortelan::plugin
