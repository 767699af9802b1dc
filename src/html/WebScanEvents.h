#pragma once
// The contract between the HTML scanner and its listeners: the 29 events with their parameters,
// the records read from a tag's attributes and the enumerations of their fields.
//
// Positions count UTF-16 code units of the page's joined text, from 0. A tag's start is its
// "<" (for the end tag that a "/>" yields, its "/"); an end position is just past the last unit
// of the item; a text run's start position is 1-based (one more than its offset).

#include "util/StringList.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ortelan {

enum class TWebHTMLAlign : std::uint8_t {
    haAbsBottom,
    haAbsMiddle,
    haBaseLine,
    haTextTop,
    haLeft,
    haRight,
    haTop,
    haMiddle,
    haBottom
};
enum class TWebHTMLVAlign : std::uint8_t { vaBaseLine, vaBottom, vaCenter, vaTop };
enum class TWebHTMLResize : std::uint8_t { hrNoResize, hrResize };
enum class TWebHTMLScrolling : std::uint8_t { hsAuto, hsYes, hsNo };
enum class TWebHTMLFrameBorder : std::uint8_t { fbYes, fbNo, fb0, fb1 };
enum class TWebHTMLTableFrame : std::uint8_t {
    tfAbove,
    tfBelow,
    tfBox,
    tfInsides,
    tfLHS,
    tfRHS,
    tfVoid,
    tfVSides
};
enum class TWebHTMLTableRules : std::uint8_t { trAll, trCols, trGroups, trNone, trRows };
enum class TWebHTMLScriptLanguage : std::uint8_t { slJavaScript, slJScript, slVBScript };

// The value names, as the command-line tool prints them.
std::string_view EnumName(TWebHTMLAlign value);
std::string_view EnumName(TWebHTMLVAlign value);
std::string_view EnumName(TWebHTMLResize value);
std::string_view EnumName(TWebHTMLScrolling value);
std::string_view EnumName(TWebHTMLFrameBorder value);
std::string_view EnumName(TWebHTMLTableFrame value);
std::string_view EnumName(TWebHTMLTableRules value);
std::string_view EnumName(TWebHTMLScriptLanguage value);

using TText = std::u16string;

struct TWebImageTag {
    TText SRC;
    TText ALT;
    TWebHTMLAlign align = TWebHTMLAlign::haAbsBottom;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t border = 0;
    std::int32_t hspace = 0;
    std::int32_t vspace = 0;
    TText usemap;
    bool ismap = false;
};

struct TWebAppletTag {
    TWebHTMLAlign align = TWebHTMLAlign::haAbsBottom;
    TText code;
    TText codebase;
    TText dataFld;
    TText dataSrc;
    std::int32_t hspace = 0;
    std::int32_t vspace = 0;
    TText id;
    bool isTextEdit = false;
    TText name;
    TText src;
    TText title;
};

struct TWebFormTag {
    TText action;
    TText id;
    TText method;
    TText name;
    TText target;
    TText title;
};

struct TWebFrameTag {
    TText borderColor;
    TText frameBorder;
    std::int32_t height = 0;
    TText id;
    std::int32_t marginHeight = 0;
    std::int32_t marginWidth = 0;
    TText name;
    TWebHTMLResize noResize = TWebHTMLResize::hrNoResize;
    TWebHTMLScrolling scrolling = TWebHTMLScrolling::hsAuto;
    TText src;
};

struct TWebFrameSetTag {
    std::int32_t border = 0;
    TText borderColor;
    std::int32_t cols = 0;
    TWebHTMLFrameBorder frameBorder = TWebHTMLFrameBorder::fbYes;
    std::int32_t frameSpacing = 0;
    TText id;
    std::int32_t rows = 0;
};

struct TWebIFrameTag {
    TWebHTMLAlign align = TWebHTMLAlign::haAbsBottom;
    std::int32_t border = 0;
    TText borderColor;
    TWebHTMLFrameBorder frameBorder = TWebHTMLFrameBorder::fbYes;
    std::int32_t frameSpacing = 0;
    std::int32_t height = 0;
    std::int32_t hspace = 0;
    TText id;
    TWebHTMLResize noResize = TWebHTMLResize::hrNoResize;
    TWebHTMLScrolling scrolling = TWebHTMLScrolling::hsAuto;
    TText src;
    std::int32_t vspace = 0;
    std::int32_t width = 0;
};

struct TWebObjectTag {
    TWebHTMLAlign align = TWebHTMLAlign::haAbsBottom;
    TText code;
    TText codebase;
    TText dataFld;
    TText data;
    TText dataSrc;
    bool disabled = false;
    std::int32_t height = 0;
    TText id;
    bool isTextEdit = false;
    TText name;
    TText title;
    TText type_;
    std::int32_t width = 0;
};

struct TWebTableTag {
    TWebHTMLAlign align = TWebHTMLAlign::haAbsBottom;
    TText background;
    TText bgColor;
    std::int32_t border = 0;
    TText borderColor;
    TText borderColorDark;
    TText borderColorLight;
    std::int32_t cellPadding = 0;
    std::int32_t cellSpacing = 0;
    std::int32_t cols = 0;
    TWebHTMLTableFrame frame = TWebHTMLTableFrame::tfAbove;
    std::int32_t height = 0;
    TText id;
    TWebHTMLTableRules rules = TWebHTMLTableRules::trAll;
    std::int32_t scrollHeight = 0;
    std::int32_t scrollLeft = 0;
    std::int32_t scrollTop = 0;
    std::int32_t scrollWidth = 0;
    TText style;
    TText title;
    std::int32_t width = 0;
};

struct TWebTrTag {
    TWebHTMLAlign align = TWebHTMLAlign::haAbsBottom;
    TText bgColor;
    TText borderColor;
    TText borderColorDark;
    TText borderColorLight;
    TText style;
    TText title;
    TWebHTMLVAlign valign = TWebHTMLVAlign::vaBaseLine;
};

struct TWebTdTag {
    TWebHTMLAlign align = TWebHTMLAlign::haAbsBottom;
    TText background;
    TText bgColor;
    TText borderColor;
    TText borderColorDark;
    TText borderColorLight;
    std::int32_t colSpan = 0;
    std::int32_t height = 0;
    TText id;
    bool noWrap = false;
    std::int32_t rowSpan = 0;
    TText style;
    TText title;
    TWebHTMLVAlign valign = TWebHTMLVAlign::vaBaseLine;
    std::int32_t width = 0;
};

// Texts are passed as views and Attributes by reference: both live only as long as the scanner's
// current token, so a listener copies what it keeps.
using TTextArg = std::u16string_view;
using TAttributes = const TStringList&;
using TPosition = int;

// The parse notifications carry the scanner as an opaque sender.
using TNotifyEvent = std::function<void(const void* Sender)>;

using TWebOnTagEvent = std::function<void(TTextArg szTagName, TAttributes Attributes,
                                          TPosition iStartPosition, TPosition iEndPosition)>;
using TWebOnEndTagEvent =
    std::function<void(TTextArg szTagName, TPosition iStartPosition, TPosition iEndPosition)>;
using TWebOnTextEvent =
    std::function<void(TTextArg szText, TPosition iStartPosition, TPosition iEndPosition)>;
using TWebOnImageTagEvent = std::function<void(const TWebImageTag& Params, TAttributes Attributes,
                                               TPosition iStartPosition, TPosition iEndPosition)>;
using TWebOnTitleTagEvent =
    std::function<void(TTextArg szTitle, TPosition iStartPosition, TPosition iEndPosition)>;
using TWebOnLinkTagEvent = std::function<void(TTextArg szURL, TTextArg szTarget, TTextArg szText,
                                              TPosition iStartPosition, TPosition iEndPosition)>;
using TWebOnAppletTagEvent =
    std::function<void(TTextArg szText, const TWebAppletTag& Params, TAttributes Attributes,
                       TPosition iStartPosition, TPosition iEndPosition)>;
using TWebOnBodyTagEvent =
    std::function<void(TTextArg szBody, TPosition iStartPosition, TPosition iEndPosition)>;
using TWebOnDivTagEvent = std::function<void(TAttributes Attributes, TPosition iStartPosition)>;
using TWebOnFontTagEvent = std::function<void(TAttributes Attributes, TPosition iStartPosition)>;
using TWebOnFormTagEvent =
    std::function<void(TTextArg szForm, const TWebFormTag& Params, TAttributes Attributes,
                       TPosition iStartPosition, TPosition iEndPosition)>;
using TWebOnFrameTagEvent = std::function<void(const TWebFrameTag& Params, TAttributes Attributes,
                                               TPosition iStartPosition, TPosition iEndPosition)>;
using TWebOnFrameSetTagEvent =
    std::function<void(TTextArg szFrameSet, const TWebFrameSetTag& Params, TAttributes Attributes,
                       TPosition iStartPosition, TPosition iEndPosition)>;
using TWebOnHeadTagEvent =
    std::function<void(TTextArg szHead, TPosition iStartPosition, TPosition iEndPosition)>;
using TWebOnIFrameTagEvent = std::function<void(const TWebIFrameTag& Params, TAttributes Attributes,
                                                TPosition iStartPosition)>;
using TWebOnUlTagEvent = std::function<void(TTextArg List, TAttributes Attributes,
                                            TPosition iStartPosition, TPosition iEndPosition)>;
using TWebOnOlTagEvent = std::function<void(TTextArg List, TAttributes Attributes,
                                            TPosition iStartPosition, TPosition iEndPosition)>;
using TWebOnLiTagEvent = std::function<void(TTextArg szText, TAttributes Attributes,
                                            TPosition iStartPosition, TPosition iEndPosition)>;
using TWebOnMapTagEvent = std::function<void(TTextArg szMap, TAttributes Attribute,
                                             TPosition iStartPosition, TPosition iEndPosition)>;
using TWebOnMetaTagEvent =
    std::function<void(TAttributes Attribute, TPosition iStartPosition, TPosition iEndPosition)>;
using TWebOnObjectTagEvent =
    std::function<void(TTextArg szText, const TWebObjectTag& Params, TAttributes Attributes,
                       TPosition iStartPosition, TPosition iEndPosition)>;
using TWebOnScriptTagEvent =
    std::function<void(TTextArg szScript, TWebHTMLScriptLanguage Language, TAttributes Attributes,
                       TPosition iStartPosition, TPosition iEndPosition)>;
using TWebOnStyleTagEvent = std::function<void(TTextArg szStyle, TAttributes Attributes,
                                               TPosition iStartPosition, TPosition iEndPosition)>;
using TWebOnTableTagEvent = std::function<void(const TWebTableTag& Params, TAttributes Attributes,
                                               TPosition iStartPosition)>;
using TWebOnTrTagEvent =
    std::function<void(const TWebTrTag& Params, TAttributes Attributes, TPosition iStartPosition)>;
using TWebOnTdTagEvent =
    std::function<void(TTextArg szTd, const TWebTdTag& Params, TAttributes Attributes,
                       TPosition iStartPosition, TPosition iEndPosition)>;

// The scanner's 29 event properties; an unset one is skipped. The page parsers connect all of
// them for one page and reset the whole set afterwards.
struct TWebScanEvents {
    TWebOnTagEvent OnTagEvent;
    TWebOnTextEvent OnTextEvent;
    TWebOnTagEvent OnStartTagEvent;
    TWebOnEndTagEvent OnEndTagEvent;
    TWebOnImageTagEvent OnImageTagEvent;
    TWebOnTitleTagEvent OnTitleTagEvent;
    TWebOnLinkTagEvent OnLinkTagEvent;
    TWebOnAppletTagEvent OnAppletTagEvent;
    TWebOnBodyTagEvent OnBodyTagEvent;
    TWebOnDivTagEvent OnDivTagEvent;
    TWebOnFontTagEvent OnFontTagEvent;
    TWebOnFormTagEvent OnFormTagEvent;
    TWebOnFrameTagEvent OnFrameTagEvent;
    TWebOnFrameSetTagEvent OnFrameSetTagEvent;
    TWebOnHeadTagEvent OnHeadTagEvent;
    TWebOnIFrameTagEvent OnIFrameTagEvent;
    TWebOnUlTagEvent OnUlTagEvent;
    TWebOnOlTagEvent OnOlTagEvent;
    TWebOnLiTagEvent OnLiTagEvent;
    TWebOnMapTagEvent OnMapTagEvent;
    TWebOnMetaTagEvent OnMetaTagEvent;
    TWebOnObjectTagEvent OnObjectTagEvent;
    TWebOnScriptTagEvent OnScriptTagEvent;
    TWebOnStyleTagEvent OnStyleTagEvent;
    TWebOnTableTagEvent OnTableTagEvent;
    TWebOnTrTagEvent OnTrTagEvent;
    TWebOnTdTagEvent OnTdTagEvent;
    TNotifyEvent OnAfterParse;
    TNotifyEvent OnBeforeParse;
};

inline constexpr int WebScanEventCount = 29;

// How the scanner cases tag names before it reports them.
enum class TEditCharCase : std::uint8_t { ecNormal, ecUpperCase, ecLowerCase };

} // namespace ortelan
