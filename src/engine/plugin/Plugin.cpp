#include "engine/plugin/Plugin.h"

#include "util/EntityDecoding.h"
#include "util/UrlEncoding.h"
#include "util/Utf16Text.h"

#include <climits>
#include <stdexcept>

namespace ortelan {

namespace {

// Tabs become spaces before character references are decoded, so a decoded "&#9;" stays a tab.
std::u16string PrepareEventText(std::u16string_view szText) {
    std::u16string text(szText);
    for (char16_t& c : text) {
        if (c == u'\t') {
            c = u' ';
        }
    }
    return DecodeHTMLEntities(text);
}

std::u16string_view SkipToFirstDigit(std::u16string_view text) {
    while (!text.empty() && !IsAsciiDigit(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

std::u16string KeepNumber(std::u16string_view text, char16_t thousands, char16_t decimal) {
    std::u16string number;
    for (const char16_t c : text) {
        if (c == thousands) {
            continue;
        }
        if (!IsAsciiDigit(c) && c != decimal) {
            break;
        }
        number.push_back(c);
    }
    return number;
}

TCurrency ReadWholeUnits(std::u16string_view digits) {
    if (digits.empty()) {
        return {};
    }
    std::int64_t value = 0;
    for (const char16_t c : digits) {
        if (!IsAsciiDigit(c)) {
            return {};
        }
        value = value * 10 + (c - u'0');
        if (value > INT32_MAX) {
            return {};
        }
    }
    return TCurrency::FromUnits(value);
}

} // namespace

std::u16string TPlugin::GetAuxPageURL(int AIndex) const {
    if (AIndex < 0 || AIndex >= AuxPageCount()) {
        throw std::out_of_range("Out of bounds");
    }
    return {};
}

std::u16string TPlugin::PrepareSearchText(std::u16string_view AText) const {
    return URLEncodeUTF8(AText);
}

std::u16string TPlugin::PrepareTextValue(std::u16string_view AText) const {
    return std::u16string(AText);
}

TCurrency TPlugin::ParsePrice(std::u16string_view AText, bool AIsInteger) const {
    const char16_t thousands = GetThousandSeparator();
    const char16_t decimal = GetDecimalSeparator();
    const std::u16string number = KeepNumber(SkipToFirstDigit(Trim(AText)), thousands, decimal);
    if (AIsInteger) {
        return ReadWholeUnits(number);
    }
    return ParseDecimal(number, decimal).value_or(TCurrency{});
}

void TPlugin::SetValue(int ARow, int ACol, std::u16string_view AText) {
    const TTranslatorClass translatorClass = GetTranslatorClass(ACol);
    if (translatorClass == nullptr) {
        FValues.SetValue(ARow, ACol, AText);
        return;
    }
    const std::unique_ptr<TTranslator> translator = translatorClass();
    FValues.SetValue(ARow, ACol, translator->Translate(AText));
}

void TPlugin::AddPage(std::u16string_view AURL) {
    std::u16string url = EncodeSpaces(AURL);
    if (FPageKeys.insert(FoldedCopy(url)).second) {
        FPages.Add(std::move(url));
    }
}

// The binding of one pass: each event calls its hook of that pass with the scanner's arguments.
// The two exceptions of each pass replace their binding afterwards.
// NOLINTBEGIN(bugprone-macro-parentheses): the table's lists bring their own parentheses
#define ORTELAN_BIND_CONTENT_HOOK(Property, Hook, Parameters, Arguments)                           \
    events.Property = [this] Parameters { DoContent##Hook Arguments; };
#define ORTELAN_BIND_PAGE_LIST_HOOK(Property, Hook, Parameters, Arguments)                         \
    events.Property = [this] Parameters { DoPageList##Hook Arguments; };
// NOLINTEND(bugprone-macro-parentheses)

TWebScanEvents TPlugin::ContentEvents() {
    TWebScanEvents events;
    ORTELAN_WEB_SCAN_EVENTS(ORTELAN_BIND_CONTENT_HOOK)
    // A content pass starts from an empty value table.
    events.OnBeforeParse = [this](const void* Sender) {
        FValues.Clear();
        DoContentBeforeParse(Sender);
    };
    // Text reaches the hook with tabs turned into spaces and character references decoded.
    events.OnTextEvent = [this](TTextArg szText, TPosition iStartPosition, TPosition iEndPosition) {
        DoContentText(PrepareEventText(szText), iStartPosition, iEndPosition);
    };
    return events;
}

TWebScanEvents TPlugin::PageListEvents() {
    TWebScanEvents events;
    ORTELAN_WEB_SCAN_EVENTS(ORTELAN_BIND_PAGE_LIST_HOOK)
    // A page-list pass starts from an empty page list.
    events.OnBeforeParse = [this](const void* Sender) {
        FPages.Clear();
        FPageKeys.clear();
        DoPageListBeforeParse(Sender);
    };
    // Text reaches the hook with tabs turned into spaces and character references decoded.
    events.OnTextEvent = [this](TTextArg szText, TPosition iStartPosition, TPosition iEndPosition) {
        DoPageListText(PrepareEventText(szText), iStartPosition, iEndPosition);
    };
    return events;
}

#undef ORTELAN_BIND_CONTENT_HOOK
#undef ORTELAN_BIND_PAGE_LIST_HOOK

} // namespace ortelan
