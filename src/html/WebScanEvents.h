#pragma once
// The contract between the HTML scanner and its listeners: the 29 events with their parameters,
// the records read from a tag's attributes and the enumerations of their fields.
//
// Positions count UTF-16 code units of the page's joined text, from 0. A tag's start is its
// "<" (for the end tag that a "/>" yields, its "/"); an end position is just past the last unit
// of the item; a text run's start position is 1-based (one more than its offset).

#include "html/WebAttributes.h"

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
using TAttributes = const TWebAttributes&;
using TPosition = int;

// The scanner's 29 events, the one list everything else is generated from (the event slots
// below, the plugin hooks, their binding, the command-line tool's printer, the fuzzer and the
// benchmark). One X(Property, Hook, Parameters, Arguments) per event:
//   Property    the event's slot in TWebScanEvents;
//   Hook        the short name of the plugin hooks (DoContent<Hook>, DoPageList<Hook>);
//   Parameters  the handler's parameter list, under the names the scanner gives them;
//   Arguments   the same names as an argument list, to pass the parameters on.
// In the order of the plugin hooks. The parse notifications carry the scanner as an opaque
// sender. An event added here gets its slot, its hooks and their binding at once.
#define ORTELAN_WEB_SCAN_EVENTS(X)                                                                 \
    X(OnAfterParse, AfterParse, (const void* Sender), (Sender))                                    \
    X(OnAppletTagEvent, AppletTag,                                                                 \
      (TTextArg szText, const TWebAppletTag& Params, TAttributes Attributes,                       \
       TPosition iStartPosition, TPosition iEndPosition),                                          \
      (szText, Params, Attributes, iStartPosition, iEndPosition))                                  \
    X(OnBeforeParse, BeforeParse, (const void* Sender), (Sender))                                  \
    X(OnBodyTagEvent, BodyTag,                                                                     \
      (TTextArg szBody, TPosition iStartPosition, TPosition iEndPosition),                         \
      (szBody, iStartPosition, iEndPosition))                                                      \
    X(OnDivTagEvent, DivTag, (TAttributes Attributes, TPosition iStartPosition),                   \
      (Attributes, iStartPosition))                                                                \
    X(OnEndTagEvent, EndTag,                                                                       \
      (TTextArg szTagName, TPosition iStartPosition, TPosition iEndPosition),                      \
      (szTagName, iStartPosition, iEndPosition))                                                   \
    X(OnFontTagEvent, FontTag, (TAttributes Attributes, TPosition iStartPosition),                 \
      (Attributes, iStartPosition))                                                                \
    X(OnFormTagEvent, FormTag,                                                                     \
      (TTextArg szForm, const TWebFormTag& Params, TAttributes Attributes,                         \
       TPosition iStartPosition, TPosition iEndPosition),                                          \
      (szForm, Params, Attributes, iStartPosition, iEndPosition))                                  \
    X(OnFrameSetTagEvent, FrameSetTag,                                                             \
      (TTextArg szFrameSet, const TWebFrameSetTag& Params, TAttributes Attributes,                 \
       TPosition iStartPosition, TPosition iEndPosition),                                          \
      (szFrameSet, Params, Attributes, iStartPosition, iEndPosition))                              \
    X(OnFrameTagEvent, FrameTag,                                                                   \
      (const TWebFrameTag& Params, TAttributes Attributes, TPosition iStartPosition,               \
       TPosition iEndPosition),                                                                    \
      (Params, Attributes, iStartPosition, iEndPosition))                                          \
    X(OnHeadTagEvent, HeadTag,                                                                     \
      (TTextArg szHead, TPosition iStartPosition, TPosition iEndPosition),                         \
      (szHead, iStartPosition, iEndPosition))                                                      \
    X(OnIFrameTagEvent, IFrameTag,                                                                 \
      (const TWebIFrameTag& Params, TAttributes Attributes, TPosition iStartPosition),             \
      (Params, Attributes, iStartPosition))                                                        \
    X(OnImageTagEvent, ImageTag,                                                                   \
      (const TWebImageTag& Params, TAttributes Attributes, TPosition iStartPosition,               \
       TPosition iEndPosition),                                                                    \
      (Params, Attributes, iStartPosition, iEndPosition))                                          \
    X(OnLinkTagEvent, LinkTag,                                                                     \
      (TTextArg szURL, TTextArg szTarget, TTextArg szText, TPosition iStartPosition,               \
       TPosition iEndPosition),                                                                    \
      (szURL, szTarget, szText, iStartPosition, iEndPosition))                                     \
    X(OnLiTagEvent, LiTag,                                                                         \
      (TTextArg szText, TAttributes Attributes, TPosition iStartPosition, TPosition iEndPosition), \
      (szText, Attributes, iStartPosition, iEndPosition))                                          \
    X(OnMapTagEvent, MapTag,                                                                       \
      (TTextArg szMap, TAttributes Attribute, TPosition iStartPosition, TPosition iEndPosition),   \
      (szMap, Attribute, iStartPosition, iEndPosition))                                            \
    X(OnMetaTagEvent, MetaTag,                                                                     \
      (TAttributes Attribute, TPosition iStartPosition, TPosition iEndPosition),                   \
      (Attribute, iStartPosition, iEndPosition))                                                   \
    X(OnObjectTagEvent, ObjectTag,                                                                 \
      (TTextArg szText, const TWebObjectTag& Params, TAttributes Attributes,                       \
       TPosition iStartPosition, TPosition iEndPosition),                                          \
      (szText, Params, Attributes, iStartPosition, iEndPosition))                                  \
    X(OnOlTagEvent, OlTag,                                                                         \
      (TTextArg List, TAttributes Attributes, TPosition iStartPosition, TPosition iEndPosition),   \
      (List, Attributes, iStartPosition, iEndPosition))                                            \
    X(OnScriptTagEvent, ScriptTag,                                                                 \
      (TTextArg szScript, TWebHTMLScriptLanguage Language, TAttributes Attributes,                 \
       TPosition iStartPosition, TPosition iEndPosition),                                          \
      (szScript, Language, Attributes, iStartPosition, iEndPosition))                              \
    X(OnStartTagEvent, StartTag,                                                                   \
      (TTextArg szTagName, TAttributes Attributes, TPosition iStartPosition,                       \
       TPosition iEndPosition),                                                                    \
      (szTagName, Attributes, iStartPosition, iEndPosition))                                       \
    X(OnStyleTagEvent, StyleTag,                                                                   \
      (TTextArg szStyle, TAttributes Attributes, TPosition iStartPosition,                         \
       TPosition iEndPosition),                                                                    \
      (szStyle, Attributes, iStartPosition, iEndPosition))                                         \
    X(OnTableTagEvent, TableTag,                                                                   \
      (const TWebTableTag& Params, TAttributes Attributes, TPosition iStartPosition),              \
      (Params, Attributes, iStartPosition))                                                        \
    X(OnTagEvent, Tag,                                                                             \
      (TTextArg szTagName, TAttributes Attributes, TPosition iStartPosition,                       \
       TPosition iEndPosition),                                                                    \
      (szTagName, Attributes, iStartPosition, iEndPosition))                                       \
    X(OnTdTagEvent, TdTag,                                                                         \
      (TTextArg szTd, const TWebTdTag& Params, TAttributes Attributes, TPosition iStartPosition,   \
       TPosition iEndPosition),                                                                    \
      (szTd, Params, Attributes, iStartPosition, iEndPosition))                                    \
    X(OnTextEvent, Text, (TTextArg szText, TPosition iStartPosition, TPosition iEndPosition),      \
      (szText, iStartPosition, iEndPosition))                                                      \
    X(OnTitleTagEvent, TitleTag,                                                                   \
      (TTextArg szTitle, TPosition iStartPosition, TPosition iEndPosition),                        \
      (szTitle, iStartPosition, iEndPosition))                                                     \
    X(OnTrTagEvent, TrTag,                                                                         \
      (const TWebTrTag& Params, TAttributes Attributes, TPosition iStartPosition),                 \
      (Params, Attributes, iStartPosition))                                                        \
    X(OnUlTagEvent, UlTag,                                                                         \
      (TTextArg List, TAttributes Attributes, TPosition iStartPosition, TPosition iEndPosition),   \
      (List, Attributes, iStartPosition, iEndPosition))

// One handler type per event, named after its slot (TWebOnTagEvent, ...). Events with the same
// parameters have the same type, so one handler can serve both. (The macro-parentheses check
// does not know that the table's parameter lists bring their own.)
// NOLINTBEGIN(bugprone-macro-parentheses)
#define ORTELAN_WEB_SCAN_EVENT_TYPE(Property, Hook, Parameters, Arguments)                         \
    using TWeb##Property = std::function<void Parameters>;
// NOLINTEND(bugprone-macro-parentheses)
ORTELAN_WEB_SCAN_EVENTS(ORTELAN_WEB_SCAN_EVENT_TYPE)
#undef ORTELAN_WEB_SCAN_EVENT_TYPE

// A notification with an opaque sender, as the parse notifications carry it.
using TNotifyEvent = std::function<void(const void* Sender)>;

// The scanner's event properties; an unset one is skipped. The page parsers connect all of
// them for one page and reset the whole set afterwards.
struct TWebScanEvents {
#define ORTELAN_WEB_SCAN_EVENT_SLOT(Property, Hook, Parameters, Arguments) TWeb##Property Property;
    ORTELAN_WEB_SCAN_EVENTS(ORTELAN_WEB_SCAN_EVENT_SLOT)
#undef ORTELAN_WEB_SCAN_EVENT_SLOT
};

// NOLINTNEXTLINE(bugprone-macro-parentheses): each event adds one to the sum
#define ORTELAN_WEB_SCAN_EVENT_COUNT(Property, Hook, Parameters, Arguments) +1
inline constexpr int WebScanEventCount = 0 ORTELAN_WEB_SCAN_EVENTS(ORTELAN_WEB_SCAN_EVENT_COUNT);
#undef ORTELAN_WEB_SCAN_EVENT_COUNT

// How the scanner cases tag names before it reports them.
enum class TEditCharCase : std::uint8_t { ecNormal, ecUpperCase, ecLowerCase };

} // namespace ortelan
