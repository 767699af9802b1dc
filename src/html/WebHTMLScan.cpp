#include "html/WebHTMLScan.h"

#include "util/EntityDecoding.h"
#include "util/EntityTable.h"
#include "util/UnitSearch.h"
#include "util/Utf16Text.h"

#include <array>
#include <cstdint>
#include <limits>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace ortelan {

namespace {

// The tag names the scanner knows. As the element state, ktNone means that no element is open.
enum class TTagKind : std::uint8_t {
    ktNone,
    // elements: their event fires when they end
    ktScript,
    ktTitle,
    ktApplet,
    ktBody,
    ktForm,
    ktFrameSet,
    ktHead,
    ktUl,
    ktOl,
    ktMap,
    ktObject,
    ktStyle,
    ktA,
    ktLi,
    ktTd,
    // immediate: their event fires with the start tag
    ktImg,
    ktDiv,
    ktFont,
    ktFrame,
    ktIFrame,
    ktMeta,
    ktTable,
    ktTr,
};

struct TTagName {
    std::u16string_view Name;
    TTagKind Kind;
};

// Ordered by length, so that a name is compared only with the names as long as it.
constexpr std::array TagNames{
    TTagName{u"A", TTagKind::ktA},
    TTagName{u"UL", TTagKind::ktUl},
    TTagName{u"OL", TTagKind::ktOl},
    TTagName{u"LI", TTagKind::ktLi},
    TTagName{u"TD", TTagKind::ktTd},
    TTagName{u"TR", TTagKind::ktTr},
    TTagName{u"MAP", TTagKind::ktMap},
    TTagName{u"IMG", TTagKind::ktImg},
    TTagName{u"DIV", TTagKind::ktDiv},
    TTagName{u"BODY", TTagKind::ktBody},
    TTagName{u"FORM", TTagKind::ktForm},
    TTagName{u"HEAD", TTagKind::ktHead},
    TTagName{u"FONT", TTagKind::ktFont},
    TTagName{u"META", TTagKind::ktMeta},
    TTagName{u"TITLE", TTagKind::ktTitle},
    TTagName{u"STYLE", TTagKind::ktStyle},
    TTagName{u"FRAME", TTagKind::ktFrame},
    TTagName{u"TABLE", TTagKind::ktTable},
    TTagName{u"SCRIPT", TTagKind::ktScript},
    TTagName{u"APPLET", TTagKind::ktApplet},
    TTagName{u"OBJECT", TTagKind::ktObject},
    TTagName{u"IFRAME", TTagKind::ktIFrame},
    TTagName{u"FRAMESET", TTagKind::ktFrameSet},
};

constexpr std::size_t LongestTagName = TagNames.back().Name.size();

// Where the names of each length begin in TagNames; those of length n end where n + 1 begin.
constexpr std::array<std::size_t, LongestTagName + 2> FirstOfLength = [] {
    std::array<std::size_t, LongestTagName + 2> first{};
    for (std::size_t length = 0; length < first.size(); ++length) {
        std::size_t i = 0;
        while (i < TagNames.size() && TagNames[i].Name.size() < length) {
            ++i;
        }
        first[length] = i;
    }
    return first;
}();

constexpr bool OrderedByLength() {
    for (std::size_t i = 1; i < TagNames.size(); ++i) {
        if (TagNames[i - 1].Name.size() > TagNames[i].Name.size()) {
            return false;
        }
    }
    return true;
}
static_assert(OrderedByLength());

constexpr bool AllLettersAToZ() {
    for (const TTagName& tag : TagNames) {
        for (const char16_t c : tag.Name) {
            if (c < u'A' || c > u'Z') {
                return false;
            }
        }
    }
    return true;
}
static_assert(AllLettersAToZ());

// Tag names compare with their letters a to z taken as A to Z and nothing else folded. The known
// names are all letters, and a unit c is the letter L in either case exactly when c with the
// case bit (0x20) set equals L with it set.
bool IsTagName(std::u16string_view name, std::u16string_view tagName) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        if ((name[i] | 0x20) != (tagName[i] | 0x20)) {
            return false;
        }
    }
    return true;
}

// Where the first name of each length and first letter (A to Z) is in TagNames, or
// TagNames.size() for none: most of a page's tags (span, p, b, ...) are then settled by one
// look-up, the others compared only from the first name that can be theirs.
constexpr auto FirstOfLengthAndLetter = [] {
    std::array<std::array<std::uint8_t, 26>, LongestTagName + 1> first{};
    for (auto& letters : first) {
        letters.fill(static_cast<std::uint8_t>(TagNames.size()));
    }
    for (std::size_t i = TagNames.size(); i-- > 0;) {
        const std::u16string_view name = TagNames[i].Name;
        first[name.size()][name[0] - u'A'] = static_cast<std::uint8_t>(i);
    }
    return first;
}();

TTagKind KindOf(std::u16string_view name) {
    if (name.empty() || name.size() > LongestTagName) {
        return TTagKind::ktNone;
    }
    // Only the units A to Z and a to z give a to z with the case bit set.
    const unsigned letter = name[0] | 0x20U;
    if (letter < u'a' || letter > u'z') {
        return TTagKind::ktNone;
    }
    for (std::size_t i = FirstOfLengthAndLetter[name.size()][letter - u'a'];
         i < FirstOfLength[name.size() + 1]; ++i) {
        if (IsTagName(name, TagNames[i].Name)) {
            return TagNames[i].Kind;
        }
    }
    return TTagKind::ktNone;
}

constexpr bool IsElementKind(TTagKind kind) {
    return kind >= TTagKind::ktScript && kind <= TTagKind::ktTd;
}

constexpr bool IsImmediateKind(TTagKind kind) {
    return kind >= TTagKind::ktImg;
}

// The elements whose start tag's attributes are read into a record or a link's fields.
constexpr bool HasRecord(TTagKind kind) {
    switch (kind) {
    case TTagKind::ktScript:
    case TTagKind::ktApplet:
    case TTagKind::ktForm:
    case TTagKind::ktFrameSet:
    case TTagKind::ktObject:
    case TTagKind::ktA:
    case TTagKind::ktTd:
        return true;
    default:
        return false;
    }
}

// An item or a cell is closed by the next item or cell and by the end of its list or row, never
// by its own end tag.
constexpr bool EndsByItsEndTag(TTagKind kind) {
    return IsElementKind(kind) && kind != TTagKind::ktLi && kind != TTagKind::ktTd;
}

template <typename Enum> struct TKeyword {
    std::u16string_view Word;
    Enum Value;
};

using enum TWebHTMLAlign;
using enum TWebHTMLVAlign;
using enum TWebHTMLResize;
using enum TWebHTMLScrolling;
using enum TWebHTMLFrameBorder;
using enum TWebHTMLTableFrame;
using enum TWebHTMLTableRules;
using enum TWebHTMLScriptLanguage;

constexpr std::array<TKeyword<TWebHTMLAlign>, 8> AlignKeywords{{
    {u"ABSBOTTOM", haAbsBottom},
    {u"ABSMIDDLE", haAbsMiddle},
    {u"BASELINE", haBaseLine},
    {u"TEXTTOP", haTextTop},
    {u"RIGHT", haRight},
    {u"TOP", haTop},
    {u"MIDDLE", haMiddle},
    {u"BOTTOM", haBottom},
}};
constexpr std::array<TKeyword<TWebHTMLVAlign>, 3> VAlignKeywords{{
    {u"BOTTOM", vaBottom},
    {u"CENTER", vaCenter},
    {u"TOP", vaTop},
}};
constexpr std::array<TKeyword<TWebHTMLResize>, 1> ResizeKeywords{{{u"RESIZE", hrResize}}};
constexpr std::array<TKeyword<TWebHTMLScrolling>, 2> ScrollingKeywords{{
    {u"YES", hsYes},
    {u"NO", hsNo},
}};
constexpr std::array<TKeyword<TWebHTMLFrameBorder>, 3> FrameBorderKeywords{{
    {u"NO", fbNo},
    {u"0", fb0},
    {u"1", fb1},
}};
constexpr std::array<TKeyword<TWebHTMLTableFrame>, 7> TableFrameKeywords{{
    {u"BELOW", tfBelow},
    {u"BOX", tfBox},
    {u"INSIDES", tfInsides},
    {u"LHS", tfLHS},
    {u"RHS", tfRHS},
    {u"VOID", tfVoid},
    {u"VSIDES", tfVSides},
}};
constexpr std::array<TKeyword<TWebHTMLTableRules>, 4> TableRulesKeywords{{
    {u"COLS", trCols},
    {u"GROUPS", trGroups},
    {u"NONE", trNone},
    {u"ROWS", trRows},
}};
constexpr std::array<TKeyword<TWebHTMLScriptLanguage>, 2> ScriptLanguageKeywords{{
    {u"JSCRIPT", slJScript},
    {u"VBSCRIPT", slVBScript},
}};

template <typename Enum, std::size_t N>
Enum ReadEnum(std::u16string_view value, const std::array<TKeyword<Enum>, N>& keywords,
              Enum otherwise) {
    for (const TKeyword<Enum>& keyword : keywords) {
        // Most records lack most of these attributes: an empty value is settled by its length.
        if (value.size() == keyword.Word.size() && SameTextAscii(value, keyword.Word)) {
            return keyword.Value;
        }
    }
    return otherwise;
}

// A whole decimal number with an optional sign that fits in 32 bits; anything else is 0.
std::int32_t ReadInt(std::u16string_view value) {
    const bool negative = value.starts_with(u'-');
    if (negative || value.starts_with(u'+')) {
        value.remove_prefix(1);
    }
    if (value.empty()) {
        return 0;
    }
    constexpr std::int64_t Limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t number = 0;
    for (const char16_t c : value) {
        if (!IsAsciiDigit(c)) {
            return 0;
        }
        number = number * 10 + (c - u'0');
        if (number > Limit) {
            return 0;
        }
    }
    number = negative ? -number : number;
    return number < Limit ? static_cast<std::int32_t>(number) : 0;
}

// A record's field: the attribute it is read from (its name matched without regard to case, as
// the string list matches names) and how its value is read; an absent attribute reads as the
// empty value. Names are written in lower case, as pages mostly write them: equal units are
// compared without folding.
template <typename Record> struct TField {
    std::u16string_view Name;
    void (*Read)(Record& record, std::u16string_view value);
};

template <typename Record, typename Value> Record RecordOf(Value Record::*);
template <auto Member> using TRecordOf = decltype(RecordOf(Member));

// Most fields are absent, and clearing a text costs less than assigning it nothing.
template <auto Member> void TextField(TRecordOf<Member>& record, std::u16string_view value) {
    if (value.empty()) {
        (record.*Member).clear();
    } else {
        (record.*Member).assign(value);
    }
}
template <auto Member> void IntField(TRecordOf<Member>& record, std::u16string_view value) {
    record.*Member = ReadInt(value);
}
template <auto Member, const auto& Keywords, auto Otherwise>
void ChoiceField(TRecordOf<Member>& record, std::u16string_view value) {
    record.*Member = ReadEnum(value, Keywords, Otherwise);
}
template <auto Member> void AlignField(TRecordOf<Member>& record, std::u16string_view value) {
    record.*Member = ReadEnum(value, AlignKeywords, haLeft);
}
template <auto Member> void VAlignField(TRecordOf<Member>& record, std::u16string_view value) {
    record.*Member = ReadEnum(value, VAlignKeywords, vaBaseLine);
}
template <auto Member> void ResizeField(TRecordOf<Member>& record, std::u16string_view value) {
    record.*Member = ReadEnum(value, ResizeKeywords, hrNoResize);
}
template <auto Member> void ScrollingField(TRecordOf<Member>& record, std::u16string_view value) {
    record.*Member = ReadEnum(value, ScrollingKeywords, hsAuto);
}
template <auto Member> void FrameBorderField(TRecordOf<Member>& record, std::u16string_view value) {
    record.*Member = ReadEnum(value, FrameBorderKeywords, fbYes);
}
// True when the value is the keyword, whatever the case of its letters.
template <auto Member, const std::u16string_view& Keyword>
void KeywordField(TRecordOf<Member>& record, std::u16string_view value) {
    record.*Member = SameTextAscii(value, Keyword);
}

constexpr std::u16string_view NoWrap = u"NOWRAP";
constexpr std::u16string_view Disabled = u"DISABLED";

// A flag of a record: true when a line of the list is the bare word. The lexer stores no such
// line, so these fields stay false on every page.
template <typename Record> struct TFlag {
    std::u16string_view Word;
    bool Record::*Member;
};

template <typename Record> constexpr std::array<TFlag<Record>, 0> NoFlags{};

// Every field read as absent. The readers are named at compile time, so each is a direct call
// the compiler can inline rather than a call through the table: a record is cleared for every
// cell and link of a page.
template <const auto& Fields, typename Record, std::size_t... I>
void ClearFields(Record& record, std::index_sequence<I...> /*unused*/) {
    (std::integral_constant<decltype(Fields[I].Read), Fields[I].Read>::value(record, {}), ...);
}

// Reads a record from a tag's attributes in one pass over them (their spans, no line written)
// rather than one search per field (a cell's record alone has fifteen). Every field is first
// read as absent; then each attribute sets the field it names. They are taken last to first, so
// that of two lines with the same name the first wins, as Value finds it.
template <const auto& Fields, const auto& Flags, typename Record>
void ReadRecord(const TWebAttributes& attributes, Record& record) {
    const auto& fields = Fields;
    const auto& flags = Flags;
    ClearFields<Fields>(
        record,
        std::make_index_sequence<std::tuple_size_v<std::remove_cvref_t<decltype(Fields)>>>{});
    for (const TFlag<Record>& flag : flags) {
        record.*flag.Member = false;
    }
    for (std::size_t i = static_cast<std::size_t>(attributes.Count()); i-- > 0;) {
        const TWebAttribute attribute = attributes.At(i);
        if (attribute.Plain) {
            for (const TFlag<Record>& flag : flags) {
                record.*flag.Member |= SameText(attribute.Name, flag.Word);
            }
            continue;
        }
        for (const TField<Record>& field : fields) {
            if (SameTextQuick(attribute.Name, field.Name)) {
                field.Read(record, attribute.Value);
                break;
            }
        }
    }
}

template <const auto& Fields, typename Record>
void ReadRecord(const TWebAttributes& attributes, Record& record) {
    ReadRecord<Fields, NoFlags<Record>>(attributes, record);
}

using TImage = TWebImageTag;
constexpr std::array<TField<TImage>, 9> ImageFields{{
    {u"src", TextField<&TImage::SRC>},
    {u"alt", TextField<&TImage::ALT>},
    {u"align", AlignField<&TImage::align>},
    {u"width", IntField<&TImage::width>},
    {u"height", IntField<&TImage::height>},
    {u"border", IntField<&TImage::border>},
    {u"hspace", IntField<&TImage::hspace>},
    {u"vspace", IntField<&TImage::vspace>},
    {u"usemap", TextField<&TImage::usemap>},
}};
constexpr std::array<TFlag<TImage>, 1> ImageFlags{{{u"ISMAP", &TImage::ismap}}};

using TApplet = TWebAppletTag;
constexpr std::array<TField<TApplet>, 11> AppletFields{{
    {u"align", AlignField<&TApplet::align>},
    {u"code", TextField<&TApplet::code>},
    {u"codebase", TextField<&TApplet::codebase>},
    {u"datafld", TextField<&TApplet::dataFld>},
    {u"datasrc", TextField<&TApplet::dataSrc>},
    {u"hspace", IntField<&TApplet::hspace>},
    {u"vspace", IntField<&TApplet::vspace>},
    {u"id", TextField<&TApplet::id>},
    {u"name", TextField<&TApplet::name>},
    {u"src", TextField<&TApplet::src>},
    {u"title", TextField<&TApplet::title>},
}};
constexpr std::array<TFlag<TApplet>, 1> AppletFlags{{{u"ISTEXTEDIT", &TApplet::isTextEdit}}};

using TForm = TWebFormTag;
constexpr std::array<TField<TForm>, 6> FormFields{{
    {u"action", TextField<&TForm::action>},
    {u"id", TextField<&TForm::id>},
    {u"method", TextField<&TForm::method>},
    {u"name", TextField<&TForm::name>},
    {u"target", TextField<&TForm::target>},
    {u"title", TextField<&TForm::title>},
}};

using TFrame = TWebFrameTag;
constexpr std::array<TField<TFrame>, 10> FrameFields{{
    {u"bordercolor", TextField<&TFrame::borderColor>},
    {u"frameborder", TextField<&TFrame::frameBorder>},
    {u"height", IntField<&TFrame::height>},
    {u"id", TextField<&TFrame::id>},
    {u"marginheight", IntField<&TFrame::marginHeight>},
    {u"marginwidth", IntField<&TFrame::marginWidth>},
    {u"name", TextField<&TFrame::name>},
    {u"noresize", ResizeField<&TFrame::noResize>},
    {u"scrolling", ScrollingField<&TFrame::scrolling>},
    {u"src", TextField<&TFrame::src>},
}};

using TFrameSet = TWebFrameSetTag;
constexpr std::array<TField<TFrameSet>, 7> FrameSetFields{{
    {u"border", IntField<&TFrameSet::border>},
    {u"bordercolor", TextField<&TFrameSet::borderColor>},
    {u"cols", IntField<&TFrameSet::cols>},
    {u"frameborder", FrameBorderField<&TFrameSet::frameBorder>},
    {u"framespacing", IntField<&TFrameSet::frameSpacing>},
    {u"id", TextField<&TFrameSet::id>},
    {u"rows", IntField<&TFrameSet::rows>},
}};

using TIFrame = TWebIFrameTag;
constexpr std::array<TField<TIFrame>, 13> IFrameFields{{
    {u"align", AlignField<&TIFrame::align>},
    {u"border", IntField<&TIFrame::border>},
    {u"bordercolor", TextField<&TIFrame::borderColor>},
    {u"frameborder", FrameBorderField<&TIFrame::frameBorder>},
    {u"framespacing", IntField<&TIFrame::frameSpacing>},
    {u"height", IntField<&TIFrame::height>},
    {u"hspace", IntField<&TIFrame::hspace>},
    {u"id", TextField<&TIFrame::id>},
    {u"noresize", ResizeField<&TIFrame::noResize>},
    {u"scrolling", ScrollingField<&TIFrame::scrolling>},
    {u"src", TextField<&TIFrame::src>},
    {u"vspace", IntField<&TIFrame::vspace>},
    {u"width", IntField<&TIFrame::width>},
}};

using TObject = TWebObjectTag;
constexpr std::array<TField<TObject>, 13> ObjectFields{{
    {u"align", AlignField<&TObject::align>},
    {u"code", TextField<&TObject::code>},
    {u"codebase", TextField<&TObject::codebase>},
    {u"datafld", TextField<&TObject::dataFld>},
    {u"data", TextField<&TObject::data>},
    {u"datasrc", TextField<&TObject::dataSrc>},
    {u"disabled", KeywordField<&TObject::disabled, Disabled>},
    {u"height", IntField<&TObject::height>},
    {u"id", TextField<&TObject::id>},
    {u"name", TextField<&TObject::name>},
    {u"title", TextField<&TObject::title>},
    {u"type", TextField<&TObject::type_>},
    {u"width", IntField<&TObject::width>},
}};
constexpr std::array<TFlag<TObject>, 1> ObjectFlags{{{u"ISTEXTEDIT", &TObject::isTextEdit}}};

using TTable = TWebTableTag;
constexpr std::array<TField<TTable>, 21> TableFields{{
    {u"align", AlignField<&TTable::align>},
    {u"background", TextField<&TTable::background>},
    {u"bgcolor", TextField<&TTable::bgColor>},
    {u"border", IntField<&TTable::border>},
    {u"bordercolor", TextField<&TTable::borderColor>},
    {u"bordercolordark", TextField<&TTable::borderColorDark>},
    {u"bordercolorlight", TextField<&TTable::borderColorLight>},
    {u"cellpadding", IntField<&TTable::cellPadding>},
    {u"cellspacing", IntField<&TTable::cellSpacing>},
    {u"cols", IntField<&TTable::cols>},
    {u"frame", ChoiceField<&TTable::frame, TableFrameKeywords, tfAbove>},
    {u"height", IntField<&TTable::height>},
    {u"id", TextField<&TTable::id>},
    {u"rules", ChoiceField<&TTable::rules, TableRulesKeywords, trAll>},
    {u"scrollheight", IntField<&TTable::scrollHeight>},
    {u"scrollleft", IntField<&TTable::scrollLeft>},
    {u"scrolltop", IntField<&TTable::scrollTop>},
    {u"scrollwidth", IntField<&TTable::scrollWidth>},
    {u"style", TextField<&TTable::style>},
    {u"title", TextField<&TTable::title>},
    {u"width", IntField<&TTable::width>},
}};

using TTr = TWebTrTag;
constexpr std::array<TField<TTr>, 8> TrFields{{
    {u"align", AlignField<&TTr::align>},
    {u"bgcolor", TextField<&TTr::bgColor>},
    {u"bordercolor", TextField<&TTr::borderColor>},
    {u"bordercolordark", TextField<&TTr::borderColorDark>},
    {u"bordercolorlight", TextField<&TTr::borderColorLight>},
    {u"style", TextField<&TTr::style>},
    {u"title", TextField<&TTr::title>},
    {u"valign", VAlignField<&TTr::valign>},
}};

using TTd = TWebTdTag;
constexpr std::array<TField<TTd>, 15> TdFields{{
    {u"align", AlignField<&TTd::align>},
    {u"background", TextField<&TTd::background>},
    {u"bgcolor", TextField<&TTd::bgColor>},
    {u"bordercolor", TextField<&TTd::borderColor>},
    {u"bordercolordark", TextField<&TTd::borderColorDark>},
    {u"bordercolorlight", TextField<&TTd::borderColorLight>},
    {u"colspan", IntField<&TTd::colSpan>},
    {u"height", IntField<&TTd::height>},
    {u"id", TextField<&TTd::id>},
    {u"nowrap", KeywordField<&TTd::noWrap, NoWrap>},
    {u"rowspan", IntField<&TTd::rowSpan>},
    {u"style", TextField<&TTd::style>},
    {u"title", TextField<&TTd::title>},
    {u"valign", VAlignField<&TTd::valign>},
    {u"width", IntField<&TTd::width>},
}};

// What a link and a script keep of their start tags.
struct TLinkStart {
    TText URL;
    TText Target;
};
constexpr std::array<TField<TLinkStart>, 2> LinkFields{{
    {u"href", TextField<&TLinkStart::URL>},
    {u"target", TextField<&TLinkStart::Target>},
}};

struct TScriptStart {
    TWebHTMLScriptLanguage Language = slJavaScript;
};
constexpr std::array<TField<TScriptStart>, 1> ScriptFields{{
    {u"language", ChoiceField<&TScriptStart::Language, ScriptLanguageKeywords, slJavaScript>},
}};

template <typename Handler, typename... Args> void Fire(const Handler& handler, Args&&... args) {
    if (handler) {
        handler(std::forward<Args>(args)...);
    }
}

TPosition Pos(std::size_t offset) {
    return static_cast<TPosition>(offset);
}

// One Parse over one joined text. Everything here starts afresh with each Parse.
class TScanRun {
public:
    TScanRun(const TWebHTMLScan& scan, TWebHTMLLex& lex, std::u16string_view text, int& tokensCount)
        : FScan(scan), FLex(lex), FText(text), FTokensCount(tokensCount) {}

    void Run();

private:
    void ReportRun();
    void HandleTag(const TWebTagToken& token, std::size_t end);
    void OpenElement(TTagKind kind, const TWebAttributes& attributes, std::size_t end);
    void FireElement(const TWebAttributes& attributes, TPosition end);
    void FireImmediate(TTagKind kind, const TWebAttributes& attributes, TPosition end);
    std::u16string_view CasedName(std::u16string_view name);
    // The raw source between the open element's start tag and the tag that closes it.
    std::u16string_view Content() const {
        return FText.substr(FContentStart, FTokenStart - FContentStart);
    }

    const TWebHTMLScan& FScan;
    TWebHTMLLex& FLex;
    const std::u16string_view FText;
    int& FTokensCount;

    std::size_t FRunStart = 0;
    std::size_t FTokenStart = 0;
    TTagKind FElement = TTagKind::ktNone;
    std::size_t FElementStart = 0;
    std::size_t FContentStart = 0;
    TLinkStart FLink;
    TScriptStart FScript;
    TWebImageTag FImage;
    TWebAppletTag FApplet;
    TWebFormTag FForm;
    TWebFrameTag FFrame;
    TWebFrameSetTag FFrameSet;
    TWebIFrameTag FIFrame;
    TWebObjectTag FObject;
    TWebTableTag FTable;
    TWebTrTag FTr;
    TWebTdTag FTd;
    std::u16string FCasedName;
};

void TScanRun::Run() {
    TWebMemoryStream stream{FText, 0};
    // Whitespace at the very start of the page belongs to nothing.
    TWebHTMLLex::SkipSpaces(stream);
    FRunStart = FTokenStart = stream.Position;
    bool previousIsText = false;
    for (;;) {
        // Only where a run of text ends matters here, not its words.
        const TWebToken& token = FLex.GetRunToken(stream);
        const TWebTokenType type = token.TokenType();
        if (type == TWebTokenType::ttEOF) {
            return; // text after the last tag is never reported
        }
        const bool isText = type == TWebTokenType::ttTEXT;
        if (previousIsText && !isText) {
            ReportRun();
        }
        if (isText && !previousIsText) {
            FRunStart = FTokenStart;
        }
        if (type == TWebTokenType::ttTAG) {
            HandleTag(static_cast<const TWebTagToken&>(token), stream.Position);
        } else if (!isText) {
            ++FTokensCount;
        }
        FTokenStart = stream.Position;
        previousIsText = isText;
    }
}

// A run is reported as it stands in the source, real whitespace and skipped markup included,
// with its 1-based start.
void TScanRun::ReportRun() {
    const std::u16string_view source = FText.substr(FRunStart, FTokenStart - FRunStart);
    ++FTokensCount;
    if (!FScan.OnTextEvent) {
        return;
    }
    const TPosition start = Pos(FRunStart + 1);
    const TPosition end = Pos(FTokenStart);
    constexpr std::array<char16_t, 1> Ampersand{u'&'};
    if (!FScan.ReplaceSpecialChars() || FindAnyOf(source, 0, Ampersand) == source.size()) {
        FScan.OnTextEvent(source, start, end);
        return;
    }
    const std::u16string decoded = ReplaceNamedEntities(source, ScannerEntityRowCount);
    FScan.OnTextEvent(decoded, start, end);
}

std::u16string_view TScanRun::CasedName(std::u16string_view name) {
    switch (FScan.TagCharCase()) {
    case TEditCharCase::ecUpperCase:
        FCasedName = UpperAsciiCopy(name);
        return FCasedName;
    case TEditCharCase::ecLowerCase:
        FCasedName = LowerAsciiCopy(name);
        return FCasedName;
    case TEditCharCase::ecNormal:
        break;
    }
    return name;
}

void TScanRun::HandleTag(const TWebTagToken& token, std::size_t end) {
    const std::u16string_view name = token.TokenText();
    const TWebAttributes& attributes = token.Attributes();
    const std::u16string_view cased = CasedName(name);
    const TPosition start = Pos(FTokenStart);
    const TPosition stop = Pos(end);
    ++FTokensCount;
    Fire(FScan.OnTagEvent, cased, attributes, start, stop);
    if (name.empty()) {
        return;
    }
    const bool isEnd = name.front() == u'/';
    const TTagKind kind = KindOf(isEnd ? name.substr(1) : name);
    const bool endsItem =
        isEnd ? (kind == TTagKind::ktOl || kind == TTagKind::ktUl) : kind == TTagKind::ktLi;
    if (FElement == TTagKind::ktLi && endsItem) {
        Fire(FScan.OnLiTagEvent, Content(), attributes, Pos(FElementStart), stop);
    }
    const bool endsCell =
        isEnd ? (kind == TTagKind::ktTd || kind == TTagKind::ktTr) : kind == TTagKind::ktTd;
    if (FElement == TTagKind::ktTd && endsCell) {
        Fire(FScan.OnTdTagEvent, Content(), FTd, attributes, Pos(FElementStart), stop);
    }
    if (isEnd) {
        Fire(FScan.OnEndTagEvent, cased, start, stop);
        if (kind == FElement && EndsByItsEndTag(kind)) {
            FireElement(attributes, stop);
        }
        // Any end tag ends the open element, its own or not.
        FElement = TTagKind::ktNone;
        return;
    }
    Fire(FScan.OnStartTagEvent, cased, attributes, start, stop);
    if (IsElementKind(kind)) {
        OpenElement(kind, attributes, end);
    } else if (IsImmediateKind(kind)) {
        FireImmediate(kind, attributes, stop);
    }
}

// A start tag of an element replaces whatever element was open.
void TScanRun::OpenElement(TTagKind kind, const TWebAttributes& attributes, std::size_t end) {
    FElement = kind;
    FElementStart = FTokenStart;
    FContentStart = end;
    if (!HasRecord(kind)) {
        return;
    }
    switch (kind) {
    case TTagKind::ktScript:
        ReadRecord<ScriptFields>(attributes, FScript);
        break;
    case TTagKind::ktApplet:
        ReadRecord<AppletFields, AppletFlags>(attributes, FApplet);
        break;
    case TTagKind::ktForm:
        ReadRecord<FormFields>(attributes, FForm);
        break;
    case TTagKind::ktFrameSet:
        ReadRecord<FrameSetFields>(attributes, FFrameSet);
        break;
    case TTagKind::ktObject:
        ReadRecord<ObjectFields, ObjectFlags>(attributes, FObject);
        break;
    case TTagKind::ktA:
        ReadRecord<LinkFields>(attributes, FLink);
        break;
    case TTagKind::ktTd:
        ReadRecord<TdFields>(attributes, FTd);
        break;
    default:
        break;
    }
}

void TScanRun::FireElement(const TWebAttributes& attributes, TPosition end) {
    const std::u16string_view content = Content();
    const TPosition start = Pos(FElementStart);
    switch (FElement) {
    case TTagKind::ktScript:
        Fire(FScan.OnScriptTagEvent, content, FScript.Language, attributes, start, end);
        break;
    case TTagKind::ktTitle:
        Fire(FScan.OnTitleTagEvent, content, start, end);
        break;
    case TTagKind::ktApplet:
        Fire(FScan.OnAppletTagEvent, content, FApplet, attributes, start, end);
        break;
    case TTagKind::ktBody:
        Fire(FScan.OnBodyTagEvent, content, start, end);
        break;
    case TTagKind::ktForm:
        Fire(FScan.OnFormTagEvent, content, FForm, attributes, start, end);
        break;
    case TTagKind::ktFrameSet:
        Fire(FScan.OnFrameSetTagEvent, content, FFrameSet, attributes, start, end);
        break;
    case TTagKind::ktHead:
        Fire(FScan.OnHeadTagEvent, content, start, end);
        break;
    case TTagKind::ktUl:
        Fire(FScan.OnUlTagEvent, content, attributes, start, end);
        break;
    case TTagKind::ktOl:
        Fire(FScan.OnOlTagEvent, content, attributes, start, end);
        break;
    case TTagKind::ktMap:
        Fire(FScan.OnMapTagEvent, content, attributes, start, end);
        break;
    case TTagKind::ktObject:
        Fire(FScan.OnObjectTagEvent, content, FObject, attributes, start, end);
        break;
    case TTagKind::ktStyle:
        Fire(FScan.OnStyleTagEvent, content, attributes, start, end);
        break;
    case TTagKind::ktA:
        // A link reports the position of its "</a>", not of its start tag.
        Fire(FScan.OnLinkTagEvent, FLink.URL, FLink.Target, content, Pos(FTokenStart), end);
        break;
    default:
        break;
    }
}

// A record is read only when its event has a handler: nothing else sees it.
void TScanRun::FireImmediate(TTagKind kind, const TWebAttributes& attributes, TPosition end) {
    const TPosition start = Pos(FTokenStart);
    switch (kind) {
    case TTagKind::ktImg:
        if (FScan.OnImageTagEvent) {
            ReadRecord<ImageFields, ImageFlags>(attributes, FImage);
            FScan.OnImageTagEvent(FImage, attributes, start, end);
        }
        break;
    case TTagKind::ktDiv:
        Fire(FScan.OnDivTagEvent, attributes, start);
        break;
    case TTagKind::ktFont:
        Fire(FScan.OnFontTagEvent, attributes, start);
        break;
    case TTagKind::ktFrame:
        if (FScan.OnFrameTagEvent) {
            ReadRecord<FrameFields>(attributes, FFrame);
            FScan.OnFrameTagEvent(FFrame, attributes, start, end);
        }
        break;
    case TTagKind::ktIFrame:
        if (FScan.OnIFrameTagEvent) {
            ReadRecord<IFrameFields>(attributes, FIFrame);
            FScan.OnIFrameTagEvent(FIFrame, attributes, start);
        }
        break;
    case TTagKind::ktMeta:
        Fire(FScan.OnMetaTagEvent, attributes, start, end);
        break;
    case TTagKind::ktTable:
        if (FScan.OnTableTagEvent) {
            ReadRecord<TableFields>(attributes, FTable);
            FScan.OnTableTagEvent(FTable, attributes, start);
        }
        break;
    case TTagKind::ktTr:
        if (FScan.OnTrTagEvent) {
            ReadRecord<TrFields>(attributes, FTr);
            FScan.OnTrTagEvent(FTr, attributes, start);
        }
        break;
    default:
        break;
    }
}

} // namespace

void TWebHTMLScan::SetHTML(const TStringList& lines) {
    FPage.AssignLines(lines);
}

void TWebHTMLScan::LoadHTML(std::string_view body) {
    FPage.AssignBytes(body);
}

bool TWebHTMLScan::Parse() {
    const std::u16string_view text = FPage.Text();
    FTokensCount = 0;
    FLex.Reset();
    const void* const sender = this;
    Fire(OnBeforeParse, sender);
    if (!text.empty()) {
        TScanRun(*this, FLex, text, FTokensCount).Run();
    }
    Fire(OnAfterParse, sender);
    return !text.empty();
}

} // namespace ortelan
