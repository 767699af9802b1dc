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

void TPlugin::ContentBeforeParse(const void* Sender) {
    FValues.Clear();
    DoContentBeforeParse(Sender);
}

void TPlugin::PageListBeforeParse(const void* Sender) {
    FPages.Clear();
    FPageKeys.clear();
    DoPageListBeforeParse(Sender);
}

void TPlugin::ContentTextEvent(TTextArg szText, TPosition iStartPosition, TPosition iEndPosition) {
    DoContentText(PrepareEventText(szText), iStartPosition, iEndPosition);
}

void TPlugin::PageListTextEvent(TTextArg szText, TPosition iStartPosition, TPosition iEndPosition) {
    DoPageListText(PrepareEventText(szText), iStartPosition, iEndPosition);
}

void TPlugin::ContentAfterParse(const void* Sender) {
    DoContentAfterParse(Sender);
}

void TPlugin::ContentAppletTagEvent(TTextArg szText, const TWebAppletTag& Params,
                                    TAttributes Attributes, TPosition iStartPosition,
                                    TPosition iEndPosition) {
    DoContentAppletTag(szText, Params, Attributes, iStartPosition, iEndPosition);
}

void TPlugin::ContentBodyTagEvent(TTextArg szBody, TPosition iStartPosition,
                                  TPosition iEndPosition) {
    DoContentBodyTag(szBody, iStartPosition, iEndPosition);
}

void TPlugin::ContentDivTagEvent(TAttributes Attributes, TPosition iStartPosition) {
    DoContentDivTag(Attributes, iStartPosition);
}

void TPlugin::ContentEndTagEvent(TTextArg szTagName, TPosition iStartPosition,
                                 TPosition iEndPosition) {
    DoContentEndTag(szTagName, iStartPosition, iEndPosition);
}

void TPlugin::ContentFontTagEvent(TAttributes Attributes, TPosition iStartPosition) {
    DoContentFontTag(Attributes, iStartPosition);
}

void TPlugin::ContentFormTagEvent(TTextArg szForm, const TWebFormTag& Params,
                                  TAttributes Attributes, TPosition iStartPosition,
                                  TPosition iEndPosition) {
    DoContentFormTag(szForm, Params, Attributes, iStartPosition, iEndPosition);
}

void TPlugin::ContentFrameSetTagEvent(TTextArg szFrameSet, const TWebFrameSetTag& Params,
                                      TAttributes Attributes, TPosition iStartPosition,
                                      TPosition iEndPosition) {
    DoContentFrameSetTag(szFrameSet, Params, Attributes, iStartPosition, iEndPosition);
}

void TPlugin::ContentFrameTagEvent(const TWebFrameTag& Params, TAttributes Attributes,
                                   TPosition iStartPosition, TPosition iEndPosition) {
    DoContentFrameTag(Params, Attributes, iStartPosition, iEndPosition);
}

void TPlugin::ContentHeadTagEvent(TTextArg szHead, TPosition iStartPosition,
                                  TPosition iEndPosition) {
    DoContentHeadTag(szHead, iStartPosition, iEndPosition);
}

void TPlugin::ContentIFrameTagEvent(const TWebIFrameTag& Params, TAttributes Attributes,
                                    TPosition iStartPosition) {
    DoContentIFrameTag(Params, Attributes, iStartPosition);
}

void TPlugin::ContentImageTagEvent(const TWebImageTag& Params, TAttributes Attributes,
                                   TPosition iStartPosition, TPosition iEndPosition) {
    DoContentImageTag(Params, Attributes, iStartPosition, iEndPosition);
}

void TPlugin::ContentLinkTagEvent(TTextArg szURL, TTextArg szTarget, TTextArg szText,
                                  TPosition iStartPosition, TPosition iEndPosition) {
    DoContentLinkTag(szURL, szTarget, szText, iStartPosition, iEndPosition);
}

void TPlugin::ContentLiTagEvent(TTextArg szText, TAttributes Attributes, TPosition iStartPosition,
                                TPosition iEndPosition) {
    DoContentLiTag(szText, Attributes, iStartPosition, iEndPosition);
}

void TPlugin::ContentMapTagEvent(TTextArg szMap, TAttributes Attribute, TPosition iStartPosition,
                                 TPosition iEndPosition) {
    DoContentMapTag(szMap, Attribute, iStartPosition, iEndPosition);
}

void TPlugin::ContentMetaTagEvent(TAttributes Attribute, TPosition iStartPosition,
                                  TPosition iEndPosition) {
    DoContentMetaTag(Attribute, iStartPosition, iEndPosition);
}

void TPlugin::ContentObjectTagEvent(TTextArg szText, const TWebObjectTag& Params,
                                    TAttributes Attributes, TPosition iStartPosition,
                                    TPosition iEndPosition) {
    DoContentObjectTag(szText, Params, Attributes, iStartPosition, iEndPosition);
}

void TPlugin::ContentOlTagEvent(TTextArg List, TAttributes Attributes, TPosition iStartPosition,
                                TPosition iEndPosition) {
    DoContentOlTag(List, Attributes, iStartPosition, iEndPosition);
}

void TPlugin::ContentScriptTagEvent(TTextArg szScript, TWebHTMLScriptLanguage Language,
                                    TAttributes Attributes, TPosition iStartPosition,
                                    TPosition iEndPosition) {
    DoContentScriptTag(szScript, Language, Attributes, iStartPosition, iEndPosition);
}

void TPlugin::ContentStartTagEvent(TTextArg szTagName, TAttributes Attributes,
                                   TPosition iStartPosition, TPosition iEndPosition) {
    DoContentStartTag(szTagName, Attributes, iStartPosition, iEndPosition);
}

void TPlugin::ContentStyleTagEvent(TTextArg szStyle, TAttributes Attributes,
                                   TPosition iStartPosition, TPosition iEndPosition) {
    DoContentStyleTag(szStyle, Attributes, iStartPosition, iEndPosition);
}

void TPlugin::ContentTableTagEvent(const TWebTableTag& Params, TAttributes Attributes,
                                   TPosition iStartPosition) {
    DoContentTableTag(Params, Attributes, iStartPosition);
}

void TPlugin::ContentTagEvent(TTextArg szTagName, TAttributes Attributes, TPosition iStartPosition,
                              TPosition iEndPosition) {
    DoContentTag(szTagName, Attributes, iStartPosition, iEndPosition);
}

void TPlugin::ContentTdTagEvent(TTextArg szTd, const TWebTdTag& Params, TAttributes Attributes,
                                TPosition iStartPosition, TPosition iEndPosition) {
    DoContentTdTag(szTd, Params, Attributes, iStartPosition, iEndPosition);
}

void TPlugin::ContentTitleTagEvent(TTextArg szTitle, TPosition iStartPosition,
                                   TPosition iEndPosition) {
    DoContentTitleTag(szTitle, iStartPosition, iEndPosition);
}

void TPlugin::ContentTrTagEvent(const TWebTrTag& Params, TAttributes Attributes,
                                TPosition iStartPosition) {
    DoContentTrTag(Params, Attributes, iStartPosition);
}

void TPlugin::ContentUlTagEvent(TTextArg List, TAttributes Attributes, TPosition iStartPosition,
                                TPosition iEndPosition) {
    DoContentUlTag(List, Attributes, iStartPosition, iEndPosition);
}

void TPlugin::PageListAfterParse(const void* Sender) {
    DoPageListAfterParse(Sender);
}

void TPlugin::PageListAppletTagEvent(TTextArg szText, const TWebAppletTag& Params,
                                     TAttributes Attributes, TPosition iStartPosition,
                                     TPosition iEndPosition) {
    DoPageListAppletTag(szText, Params, Attributes, iStartPosition, iEndPosition);
}

void TPlugin::PageListBodyTagEvent(TTextArg szBody, TPosition iStartPosition,
                                   TPosition iEndPosition) {
    DoPageListBodyTag(szBody, iStartPosition, iEndPosition);
}

void TPlugin::PageListDivTagEvent(TAttributes Attributes, TPosition iStartPosition) {
    DoPageListDivTag(Attributes, iStartPosition);
}

void TPlugin::PageListEndTagEvent(TTextArg szTagName, TPosition iStartPosition,
                                  TPosition iEndPosition) {
    DoPageListEndTag(szTagName, iStartPosition, iEndPosition);
}

void TPlugin::PageListFontTagEvent(TAttributes Attributes, TPosition iStartPosition) {
    DoPageListFontTag(Attributes, iStartPosition);
}

void TPlugin::PageListFormTagEvent(TTextArg szForm, const TWebFormTag& Params,
                                   TAttributes Attributes, TPosition iStartPosition,
                                   TPosition iEndPosition) {
    DoPageListFormTag(szForm, Params, Attributes, iStartPosition, iEndPosition);
}

void TPlugin::PageListFrameSetTagEvent(TTextArg szFrameSet, const TWebFrameSetTag& Params,
                                       TAttributes Attributes, TPosition iStartPosition,
                                       TPosition iEndPosition) {
    DoPageListFrameSetTag(szFrameSet, Params, Attributes, iStartPosition, iEndPosition);
}

void TPlugin::PageListFrameTagEvent(const TWebFrameTag& Params, TAttributes Attributes,
                                    TPosition iStartPosition, TPosition iEndPosition) {
    DoPageListFrameTag(Params, Attributes, iStartPosition, iEndPosition);
}

void TPlugin::PageListHeadTagEvent(TTextArg szHead, TPosition iStartPosition,
                                   TPosition iEndPosition) {
    DoPageListHeadTag(szHead, iStartPosition, iEndPosition);
}

void TPlugin::PageListIFrameTagEvent(const TWebIFrameTag& Params, TAttributes Attributes,
                                     TPosition iStartPosition) {
    DoPageListIFrameTag(Params, Attributes, iStartPosition);
}

void TPlugin::PageListImageTagEvent(const TWebImageTag& Params, TAttributes Attributes,
                                    TPosition iStartPosition, TPosition iEndPosition) {
    DoPageListImageTag(Params, Attributes, iStartPosition, iEndPosition);
}

void TPlugin::PageListLinkTagEvent(TTextArg szURL, TTextArg szTarget, TTextArg szText,
                                   TPosition iStartPosition, TPosition iEndPosition) {
    DoPageListLinkTag(szURL, szTarget, szText, iStartPosition, iEndPosition);
}

void TPlugin::PageListLiTagEvent(TTextArg szText, TAttributes Attributes, TPosition iStartPosition,
                                 TPosition iEndPosition) {
    DoPageListLiTag(szText, Attributes, iStartPosition, iEndPosition);
}

void TPlugin::PageListMapTagEvent(TTextArg szMap, TAttributes Attribute, TPosition iStartPosition,
                                  TPosition iEndPosition) {
    DoPageListMapTag(szMap, Attribute, iStartPosition, iEndPosition);
}

void TPlugin::PageListMetaTagEvent(TAttributes Attribute, TPosition iStartPosition,
                                   TPosition iEndPosition) {
    DoPageListMetaTag(Attribute, iStartPosition, iEndPosition);
}

void TPlugin::PageListObjectTagEvent(TTextArg szText, const TWebObjectTag& Params,
                                     TAttributes Attributes, TPosition iStartPosition,
                                     TPosition iEndPosition) {
    DoPageListObjectTag(szText, Params, Attributes, iStartPosition, iEndPosition);
}

void TPlugin::PageListOlTagEvent(TTextArg List, TAttributes Attributes, TPosition iStartPosition,
                                 TPosition iEndPosition) {
    DoPageListOlTag(List, Attributes, iStartPosition, iEndPosition);
}

void TPlugin::PageListScriptTagEvent(TTextArg szScript, TWebHTMLScriptLanguage Language,
                                     TAttributes Attributes, TPosition iStartPosition,
                                     TPosition iEndPosition) {
    DoPageListScriptTag(szScript, Language, Attributes, iStartPosition, iEndPosition);
}

void TPlugin::PageListStartTagEvent(TTextArg szTagName, TAttributes Attributes,
                                    TPosition iStartPosition, TPosition iEndPosition) {
    DoPageListStartTag(szTagName, Attributes, iStartPosition, iEndPosition);
}

void TPlugin::PageListStyleTagEvent(TTextArg szStyle, TAttributes Attributes,
                                    TPosition iStartPosition, TPosition iEndPosition) {
    DoPageListStyleTag(szStyle, Attributes, iStartPosition, iEndPosition);
}

void TPlugin::PageListTableTagEvent(const TWebTableTag& Params, TAttributes Attributes,
                                    TPosition iStartPosition) {
    DoPageListTableTag(Params, Attributes, iStartPosition);
}

void TPlugin::PageListTagEvent(TTextArg szTagName, TAttributes Attributes, TPosition iStartPosition,
                               TPosition iEndPosition) {
    DoPageListTag(szTagName, Attributes, iStartPosition, iEndPosition);
}

void TPlugin::PageListTdTagEvent(TTextArg szTd, const TWebTdTag& Params, TAttributes Attributes,
                                 TPosition iStartPosition, TPosition iEndPosition) {
    DoPageListTdTag(szTd, Params, Attributes, iStartPosition, iEndPosition);
}

void TPlugin::PageListTitleTagEvent(TTextArg szTitle, TPosition iStartPosition,
                                    TPosition iEndPosition) {
    DoPageListTitleTag(szTitle, iStartPosition, iEndPosition);
}

void TPlugin::PageListTrTagEvent(const TWebTrTag& Params, TAttributes Attributes,
                                 TPosition iStartPosition) {
    DoPageListTrTag(Params, Attributes, iStartPosition);
}

void TPlugin::PageListUlTagEvent(TTextArg List, TAttributes Attributes, TPosition iStartPosition,
                                 TPosition iEndPosition) {
    DoPageListUlTag(List, Attributes, iStartPosition, iEndPosition);
}
TWebScanEvents TPlugin::ContentEvents() {
    TWebScanEvents events;
    events.OnAfterParse = [this](const void* Sender) { ContentAfterParse(Sender); };
    events.OnAppletTagEvent = [this](TTextArg szText, const TWebAppletTag& Params,
                                     TAttributes Attributes, TPosition iStartPosition,
                                     TPosition iEndPosition) {
        ContentAppletTagEvent(szText, Params, Attributes, iStartPosition, iEndPosition);
    };
    events.OnBeforeParse = [this](const void* Sender) { ContentBeforeParse(Sender); };
    events.OnBodyTagEvent = [this](TTextArg szBody, TPosition iStartPosition,
                                   TPosition iEndPosition) {
        ContentBodyTagEvent(szBody, iStartPosition, iEndPosition);
    };
    events.OnDivTagEvent = [this](TAttributes Attributes, TPosition iStartPosition) {
        ContentDivTagEvent(Attributes, iStartPosition);
    };
    events.OnEndTagEvent = [this](TTextArg szTagName, TPosition iStartPosition,
                                  TPosition iEndPosition) {
        ContentEndTagEvent(szTagName, iStartPosition, iEndPosition);
    };
    events.OnFontTagEvent = [this](TAttributes Attributes, TPosition iStartPosition) {
        ContentFontTagEvent(Attributes, iStartPosition);
    };
    events.OnFormTagEvent = [this](TTextArg szForm, const TWebFormTag& Params,
                                   TAttributes Attributes, TPosition iStartPosition,
                                   TPosition iEndPosition) {
        ContentFormTagEvent(szForm, Params, Attributes, iStartPosition, iEndPosition);
    };
    events.OnFrameSetTagEvent = [this](TTextArg szFrameSet, const TWebFrameSetTag& Params,
                                       TAttributes Attributes, TPosition iStartPosition,
                                       TPosition iEndPosition) {
        ContentFrameSetTagEvent(szFrameSet, Params, Attributes, iStartPosition, iEndPosition);
    };
    events.OnFrameTagEvent = [this](const TWebFrameTag& Params, TAttributes Attributes,
                                    TPosition iStartPosition, TPosition iEndPosition) {
        ContentFrameTagEvent(Params, Attributes, iStartPosition, iEndPosition);
    };
    events.OnHeadTagEvent = [this](TTextArg szHead, TPosition iStartPosition,
                                   TPosition iEndPosition) {
        ContentHeadTagEvent(szHead, iStartPosition, iEndPosition);
    };
    events.OnIFrameTagEvent = [this](const TWebIFrameTag& Params, TAttributes Attributes,
                                     TPosition iStartPosition) {
        ContentIFrameTagEvent(Params, Attributes, iStartPosition);
    };
    events.OnImageTagEvent = [this](const TWebImageTag& Params, TAttributes Attributes,
                                    TPosition iStartPosition, TPosition iEndPosition) {
        ContentImageTagEvent(Params, Attributes, iStartPosition, iEndPosition);
    };
    events.OnLinkTagEvent = [this](TTextArg szURL, TTextArg szTarget, TTextArg szText,
                                   TPosition iStartPosition, TPosition iEndPosition) {
        ContentLinkTagEvent(szURL, szTarget, szText, iStartPosition, iEndPosition);
    };
    events.OnLiTagEvent = [this](TTextArg szText, TAttributes Attributes, TPosition iStartPosition,
                                 TPosition iEndPosition) {
        ContentLiTagEvent(szText, Attributes, iStartPosition, iEndPosition);
    };
    events.OnMapTagEvent = [this](TTextArg szMap, TAttributes Attribute, TPosition iStartPosition,
                                  TPosition iEndPosition) {
        ContentMapTagEvent(szMap, Attribute, iStartPosition, iEndPosition);
    };
    events.OnMetaTagEvent = [this](TAttributes Attribute, TPosition iStartPosition,
                                   TPosition iEndPosition) {
        ContentMetaTagEvent(Attribute, iStartPosition, iEndPosition);
    };
    events.OnObjectTagEvent = [this](TTextArg szText, const TWebObjectTag& Params,
                                     TAttributes Attributes, TPosition iStartPosition,
                                     TPosition iEndPosition) {
        ContentObjectTagEvent(szText, Params, Attributes, iStartPosition, iEndPosition);
    };
    events.OnOlTagEvent = [this](TTextArg List, TAttributes Attributes, TPosition iStartPosition,
                                 TPosition iEndPosition) {
        ContentOlTagEvent(List, Attributes, iStartPosition, iEndPosition);
    };
    events.OnScriptTagEvent = [this](TTextArg szScript, TWebHTMLScriptLanguage Language,
                                     TAttributes Attributes, TPosition iStartPosition,
                                     TPosition iEndPosition) {
        ContentScriptTagEvent(szScript, Language, Attributes, iStartPosition, iEndPosition);
    };
    events.OnStartTagEvent = [this](TTextArg szTagName, TAttributes Attributes,
                                    TPosition iStartPosition, TPosition iEndPosition) {
        ContentStartTagEvent(szTagName, Attributes, iStartPosition, iEndPosition);
    };
    events.OnStyleTagEvent = [this](TTextArg szStyle, TAttributes Attributes,
                                    TPosition iStartPosition, TPosition iEndPosition) {
        ContentStyleTagEvent(szStyle, Attributes, iStartPosition, iEndPosition);
    };
    events.OnTableTagEvent = [this](const TWebTableTag& Params, TAttributes Attributes,
                                    TPosition iStartPosition) {
        ContentTableTagEvent(Params, Attributes, iStartPosition);
    };
    events.OnTagEvent = [this](TTextArg szTagName, TAttributes Attributes, TPosition iStartPosition,
                               TPosition iEndPosition) {
        ContentTagEvent(szTagName, Attributes, iStartPosition, iEndPosition);
    };
    events.OnTdTagEvent = [this](TTextArg szTd, const TWebTdTag& Params, TAttributes Attributes,
                                 TPosition iStartPosition, TPosition iEndPosition) {
        ContentTdTagEvent(szTd, Params, Attributes, iStartPosition, iEndPosition);
    };
    events.OnTextEvent = [this](TTextArg szText, TPosition iStartPosition, TPosition iEndPosition) {
        ContentTextEvent(szText, iStartPosition, iEndPosition);
    };
    events.OnTitleTagEvent = [this](TTextArg szTitle, TPosition iStartPosition,
                                    TPosition iEndPosition) {
        ContentTitleTagEvent(szTitle, iStartPosition, iEndPosition);
    };
    events.OnTrTagEvent = [this](const TWebTrTag& Params, TAttributes Attributes,
                                 TPosition iStartPosition) {
        ContentTrTagEvent(Params, Attributes, iStartPosition);
    };
    events.OnUlTagEvent = [this](TTextArg List, TAttributes Attributes, TPosition iStartPosition,
                                 TPosition iEndPosition) {
        ContentUlTagEvent(List, Attributes, iStartPosition, iEndPosition);
    };
    return events;
}

TWebScanEvents TPlugin::PageListEvents() {
    TWebScanEvents events;
    events.OnAfterParse = [this](const void* Sender) { PageListAfterParse(Sender); };
    events.OnAppletTagEvent = [this](TTextArg szText, const TWebAppletTag& Params,
                                     TAttributes Attributes, TPosition iStartPosition,
                                     TPosition iEndPosition) {
        PageListAppletTagEvent(szText, Params, Attributes, iStartPosition, iEndPosition);
    };
    events.OnBeforeParse = [this](const void* Sender) { PageListBeforeParse(Sender); };
    events.OnBodyTagEvent = [this](TTextArg szBody, TPosition iStartPosition,
                                   TPosition iEndPosition) {
        PageListBodyTagEvent(szBody, iStartPosition, iEndPosition);
    };
    events.OnDivTagEvent = [this](TAttributes Attributes, TPosition iStartPosition) {
        PageListDivTagEvent(Attributes, iStartPosition);
    };
    events.OnEndTagEvent = [this](TTextArg szTagName, TPosition iStartPosition,
                                  TPosition iEndPosition) {
        PageListEndTagEvent(szTagName, iStartPosition, iEndPosition);
    };
    events.OnFontTagEvent = [this](TAttributes Attributes, TPosition iStartPosition) {
        PageListFontTagEvent(Attributes, iStartPosition);
    };
    events.OnFormTagEvent = [this](TTextArg szForm, const TWebFormTag& Params,
                                   TAttributes Attributes, TPosition iStartPosition,
                                   TPosition iEndPosition) {
        PageListFormTagEvent(szForm, Params, Attributes, iStartPosition, iEndPosition);
    };
    events.OnFrameSetTagEvent = [this](TTextArg szFrameSet, const TWebFrameSetTag& Params,
                                       TAttributes Attributes, TPosition iStartPosition,
                                       TPosition iEndPosition) {
        PageListFrameSetTagEvent(szFrameSet, Params, Attributes, iStartPosition, iEndPosition);
    };
    events.OnFrameTagEvent = [this](const TWebFrameTag& Params, TAttributes Attributes,
                                    TPosition iStartPosition, TPosition iEndPosition) {
        PageListFrameTagEvent(Params, Attributes, iStartPosition, iEndPosition);
    };
    events.OnHeadTagEvent = [this](TTextArg szHead, TPosition iStartPosition,
                                   TPosition iEndPosition) {
        PageListHeadTagEvent(szHead, iStartPosition, iEndPosition);
    };
    events.OnIFrameTagEvent = [this](const TWebIFrameTag& Params, TAttributes Attributes,
                                     TPosition iStartPosition) {
        PageListIFrameTagEvent(Params, Attributes, iStartPosition);
    };
    events.OnImageTagEvent = [this](const TWebImageTag& Params, TAttributes Attributes,
                                    TPosition iStartPosition, TPosition iEndPosition) {
        PageListImageTagEvent(Params, Attributes, iStartPosition, iEndPosition);
    };
    events.OnLinkTagEvent = [this](TTextArg szURL, TTextArg szTarget, TTextArg szText,
                                   TPosition iStartPosition, TPosition iEndPosition) {
        PageListLinkTagEvent(szURL, szTarget, szText, iStartPosition, iEndPosition);
    };
    events.OnLiTagEvent = [this](TTextArg szText, TAttributes Attributes, TPosition iStartPosition,
                                 TPosition iEndPosition) {
        PageListLiTagEvent(szText, Attributes, iStartPosition, iEndPosition);
    };
    events.OnMapTagEvent = [this](TTextArg szMap, TAttributes Attribute, TPosition iStartPosition,
                                  TPosition iEndPosition) {
        PageListMapTagEvent(szMap, Attribute, iStartPosition, iEndPosition);
    };
    events.OnMetaTagEvent = [this](TAttributes Attribute, TPosition iStartPosition,
                                   TPosition iEndPosition) {
        PageListMetaTagEvent(Attribute, iStartPosition, iEndPosition);
    };
    events.OnObjectTagEvent = [this](TTextArg szText, const TWebObjectTag& Params,
                                     TAttributes Attributes, TPosition iStartPosition,
                                     TPosition iEndPosition) {
        PageListObjectTagEvent(szText, Params, Attributes, iStartPosition, iEndPosition);
    };
    events.OnOlTagEvent = [this](TTextArg List, TAttributes Attributes, TPosition iStartPosition,
                                 TPosition iEndPosition) {
        PageListOlTagEvent(List, Attributes, iStartPosition, iEndPosition);
    };
    events.OnScriptTagEvent = [this](TTextArg szScript, TWebHTMLScriptLanguage Language,
                                     TAttributes Attributes, TPosition iStartPosition,
                                     TPosition iEndPosition) {
        PageListScriptTagEvent(szScript, Language, Attributes, iStartPosition, iEndPosition);
    };
    events.OnStartTagEvent = [this](TTextArg szTagName, TAttributes Attributes,
                                    TPosition iStartPosition, TPosition iEndPosition) {
        PageListStartTagEvent(szTagName, Attributes, iStartPosition, iEndPosition);
    };
    events.OnStyleTagEvent = [this](TTextArg szStyle, TAttributes Attributes,
                                    TPosition iStartPosition, TPosition iEndPosition) {
        PageListStyleTagEvent(szStyle, Attributes, iStartPosition, iEndPosition);
    };
    events.OnTableTagEvent = [this](const TWebTableTag& Params, TAttributes Attributes,
                                    TPosition iStartPosition) {
        PageListTableTagEvent(Params, Attributes, iStartPosition);
    };
    events.OnTagEvent = [this](TTextArg szTagName, TAttributes Attributes, TPosition iStartPosition,
                               TPosition iEndPosition) {
        PageListTagEvent(szTagName, Attributes, iStartPosition, iEndPosition);
    };
    events.OnTdTagEvent = [this](TTextArg szTd, const TWebTdTag& Params, TAttributes Attributes,
                                 TPosition iStartPosition, TPosition iEndPosition) {
        PageListTdTagEvent(szTd, Params, Attributes, iStartPosition, iEndPosition);
    };
    events.OnTextEvent = [this](TTextArg szText, TPosition iStartPosition, TPosition iEndPosition) {
        PageListTextEvent(szText, iStartPosition, iEndPosition);
    };
    events.OnTitleTagEvent = [this](TTextArg szTitle, TPosition iStartPosition,
                                    TPosition iEndPosition) {
        PageListTitleTagEvent(szTitle, iStartPosition, iEndPosition);
    };
    events.OnTrTagEvent = [this](const TWebTrTag& Params, TAttributes Attributes,
                                 TPosition iStartPosition) {
        PageListTrTagEvent(Params, Attributes, iStartPosition);
    };
    events.OnUlTagEvent = [this](TTextArg List, TAttributes Attributes, TPosition iStartPosition,
                                 TPosition iEndPosition) {
        PageListUlTagEvent(List, Attributes, iStartPosition, iEndPosition);
    };
    return events;
}
} // namespace ortelan
