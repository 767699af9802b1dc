#include "html/WebHTMLScan.h"

#include "util/EntityDecoding.h"
#include "util/EntityTable.h"
#include "util/Utf16Text.h"

#include <array>
#include <cstdint>
#include <limits>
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

// Tag names compare with their letters a to z taken as A to Z and nothing else folded.
TTagKind KindOf(std::u16string_view name) {
    if (name.empty() || name.size() > LongestTagName) {
        return TTagKind::ktNone;
    }
    const char16_t first = UpperAscii(name[0]);
    for (std::size_t i = FirstOfLength[name.size()]; i < FirstOfLength[name.size() + 1]; ++i) {
        const TTagName& tag = TagNames[i];
        if (first == tag.Name[0] && SameTextAscii(name, tag.Name)) {
            return tag.Kind;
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

// Reads a record's fields from a tag's attributes. Value(name) as the string list defines it
// (the first line with a "=" whose name matches without regard to case), with each line split
// once rather than once per field: a cell's record alone looks up fifteen names.
struct TNamedValue {
    std::u16string_view Name;
    std::u16string_view Value;
};

class TAttributeReader {
public:
    // named is scratch space that one scan reuses for every tag.
    TAttributeReader(const TStringList& attributes, std::vector<TNamedValue>& named)
        : FAttributes(attributes), FNamed(named) {
        FNamed.clear();
        for (const std::u16string& line : attributes.Lines()) {
            const std::size_t separator = line.find(u'=');
            if (separator != std::u16string::npos) {
                const std::u16string_view view = line;
                FNamed.push_back({view.substr(0, separator), view.substr(separator + 1)});
            }
        }
    }

    std::u16string_view Value(std::u16string_view name) const {
        for (const TNamedValue& line : FNamed) {
            if (SameTextQuick(line.Name, name)) {
                return line.Value;
            }
        }
        return {};
    }
    std::int32_t Int(std::u16string_view name) const { return ReadInt(Value(name)); }
    // True when the value is the keyword, whatever the case of its letters.
    bool Keyword(std::u16string_view name, std::u16string_view keyword) const {
        return SameTextAscii(Value(name), keyword);
    }
    // True when a line of the list is the bare word; the lexer stores none such, so these
    // fields stay false on every page.
    bool Flag(std::u16string_view word) const { return FAttributes.IndexOfText(word) >= 0; }
    template <typename Enum, std::size_t N>
    Enum Choice(std::u16string_view name, const std::array<TKeyword<Enum>, N>& keywords,
                Enum otherwise) const {
        return ReadEnum(Value(name), keywords, otherwise);
    }
    TWebHTMLAlign Align() const { return Choice(u"ALIGN", AlignKeywords, haLeft); }
    TWebHTMLVAlign VAlign() const { return Choice(u"VALIGN", VAlignKeywords, vaBaseLine); }
    TWebHTMLResize Resize() const { return Choice(u"NORESIZE", ResizeKeywords, hrNoResize); }
    TWebHTMLScrolling Scrolling() const { return Choice(u"SCROLLING", ScrollingKeywords, hsAuto); }
    TWebHTMLFrameBorder FrameBorder() const {
        return Choice(u"FRAMEBORDER", FrameBorderKeywords, fbYes);
    }

private:
    const TStringList& FAttributes;
    std::vector<TNamedValue>& FNamed;
};

void ReadImage(const TAttributeReader& a, TWebImageTag& r) {
    r.SRC.assign(a.Value(u"SRC"));
    r.ALT.assign(a.Value(u"ALT"));
    r.align = a.Align();
    r.width = a.Int(u"WIDTH");
    r.height = a.Int(u"HEIGHT");
    r.border = a.Int(u"BORDER");
    r.hspace = a.Int(u"HSPACE");
    r.vspace = a.Int(u"VSPACE");
    r.usemap.assign(a.Value(u"USEMAP"));
    r.ismap = a.Flag(u"ISMAP");
}

void ReadApplet(const TAttributeReader& a, TWebAppletTag& r) {
    r.align = a.Align();
    r.code.assign(a.Value(u"CODE"));
    r.codebase.assign(a.Value(u"CODEBASE"));
    r.dataFld.assign(a.Value(u"DATAFLD"));
    r.dataSrc.assign(a.Value(u"DATASRC"));
    r.hspace = a.Int(u"HSPACE");
    r.vspace = a.Int(u"VSPACE");
    r.id.assign(a.Value(u"ID"));
    r.isTextEdit = a.Flag(u"ISTEXTEDIT");
    r.name.assign(a.Value(u"NAME"));
    r.src.assign(a.Value(u"SRC"));
    r.title.assign(a.Value(u"TITLE"));
}

void ReadForm(const TAttributeReader& a, TWebFormTag& r) {
    r.action.assign(a.Value(u"ACTION"));
    r.id.assign(a.Value(u"ID"));
    r.method.assign(a.Value(u"METHOD"));
    r.name.assign(a.Value(u"NAME"));
    r.target.assign(a.Value(u"TARGET"));
    r.title.assign(a.Value(u"TITLE"));
}

void ReadFrame(const TAttributeReader& a, TWebFrameTag& r) {
    r.borderColor.assign(a.Value(u"BORDERCOLOR"));
    r.frameBorder.assign(a.Value(u"FRAMEBORDER"));
    r.height = a.Int(u"HEIGHT");
    r.id.assign(a.Value(u"ID"));
    r.marginHeight = a.Int(u"MARGINHEIGHT");
    r.marginWidth = a.Int(u"MARGINWIDTH");
    r.name.assign(a.Value(u"NAME"));
    r.noResize = a.Resize();
    r.scrolling = a.Scrolling();
    r.src.assign(a.Value(u"SRC"));
}

void ReadFrameSet(const TAttributeReader& a, TWebFrameSetTag& r) {
    r.border = a.Int(u"BORDER");
    r.borderColor.assign(a.Value(u"BORDERCOLOR"));
    r.cols = a.Int(u"COLS");
    r.frameBorder = a.FrameBorder();
    r.frameSpacing = a.Int(u"FRAMESPACING");
    r.id.assign(a.Value(u"ID"));
    r.rows = a.Int(u"ROWS");
}

void ReadIFrame(const TAttributeReader& a, TWebIFrameTag& r) {
    r.align = a.Align();
    r.border = a.Int(u"BORDER");
    r.borderColor.assign(a.Value(u"BORDERCOLOR"));
    r.frameBorder = a.FrameBorder();
    r.frameSpacing = a.Int(u"FRAMESPACING");
    r.height = a.Int(u"HEIGHT");
    r.hspace = a.Int(u"HSPACE");
    r.id.assign(a.Value(u"ID"));
    r.noResize = a.Resize();
    r.scrolling = a.Scrolling();
    r.src.assign(a.Value(u"SRC"));
    r.vspace = a.Int(u"VSPACE");
    r.width = a.Int(u"WIDTH");
}

void ReadObject(const TAttributeReader& a, TWebObjectTag& r) {
    r.align = a.Align();
    r.code.assign(a.Value(u"CODE"));
    r.codebase.assign(a.Value(u"CODEBASE"));
    r.dataFld.assign(a.Value(u"DATAFLD"));
    r.data.assign(a.Value(u"DATA"));
    r.dataSrc.assign(a.Value(u"DATASRC"));
    r.disabled = a.Keyword(u"DISABLED", u"DISABLED");
    r.height = a.Int(u"HEIGHT");
    r.id.assign(a.Value(u"ID"));
    r.isTextEdit = a.Flag(u"ISTEXTEDIT");
    r.name.assign(a.Value(u"NAME"));
    r.title.assign(a.Value(u"TITLE"));
    r.type_.assign(a.Value(u"TYPE"));
    r.width = a.Int(u"WIDTH");
}

void ReadTable(const TAttributeReader& a, TWebTableTag& r) {
    r.align = a.Align();
    r.background.assign(a.Value(u"BACKGROUND"));
    r.bgColor.assign(a.Value(u"BGCOLOR"));
    r.border = a.Int(u"BORDER");
    r.borderColor.assign(a.Value(u"BORDERCOLOR"));
    r.borderColorDark.assign(a.Value(u"BORDERCOLORDARK"));
    r.borderColorLight.assign(a.Value(u"BORDERCOLORLIGHT"));
    r.cellPadding = a.Int(u"CELLPADDING");
    r.cellSpacing = a.Int(u"CELLSPACING");
    r.cols = a.Int(u"COLS");
    r.frame = a.Choice(u"FRAME", TableFrameKeywords, tfAbove);
    r.height = a.Int(u"HEIGHT");
    r.id.assign(a.Value(u"ID"));
    r.rules = a.Choice(u"RULES", TableRulesKeywords, trAll);
    r.scrollHeight = a.Int(u"SCROLLHEIGHT");
    r.scrollLeft = a.Int(u"SCROLLLEFT");
    r.scrollTop = a.Int(u"SCROLLTOP");
    r.scrollWidth = a.Int(u"SCROLLWIDTH");
    r.style.assign(a.Value(u"STYLE"));
    r.title.assign(a.Value(u"TITLE"));
    r.width = a.Int(u"WIDTH");
}

void ReadTr(const TAttributeReader& a, TWebTrTag& r) {
    r.align = a.Align();
    r.bgColor.assign(a.Value(u"BGCOLOR"));
    r.borderColor.assign(a.Value(u"BORDERCOLOR"));
    r.borderColorDark.assign(a.Value(u"BORDERCOLORDARK"));
    r.borderColorLight.assign(a.Value(u"BORDERCOLORLIGHT"));
    r.style.assign(a.Value(u"STYLE"));
    r.title.assign(a.Value(u"TITLE"));
    r.valign = a.VAlign();
}

void ReadTd(const TAttributeReader& a, TWebTdTag& r) {
    r.align = a.Align();
    r.background.assign(a.Value(u"BACKGROUND"));
    r.bgColor.assign(a.Value(u"BGCOLOR"));
    r.borderColor.assign(a.Value(u"BORDERCOLOR"));
    r.borderColorDark.assign(a.Value(u"BORDERCOLORDARK"));
    r.borderColorLight.assign(a.Value(u"BORDERCOLORLIGHT"));
    r.colSpan = a.Int(u"COLSPAN");
    r.height = a.Int(u"HEIGHT");
    r.id.assign(a.Value(u"ID"));
    r.noWrap = a.Keyword(u"NOWRAP", u"NOWRAP");
    r.rowSpan = a.Int(u"ROWSPAN");
    r.style.assign(a.Value(u"STYLE"));
    r.title.assign(a.Value(u"TITLE"));
    r.valign = a.VAlign();
    r.width = a.Int(u"WIDTH");
}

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
    void OpenElement(TTagKind kind, const TStringList& attributes, std::size_t end);
    void FireElement(const TStringList& attributes, TPosition end);
    void FireImmediate(TTagKind kind, const TStringList& attributes, TPosition end);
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
    TText FLinkURL;
    TText FLinkTarget;
    TWebHTMLScriptLanguage FLanguage = slJavaScript;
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
    std::vector<TNamedValue> FNamed;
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
    if (!FScan.ReplaceSpecialChars() || source.find(u'&') == std::u16string_view::npos) {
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
    const TStringList& attributes = token.Attributes();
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
void TScanRun::OpenElement(TTagKind kind, const TStringList& attributes, std::size_t end) {
    FElement = kind;
    FElementStart = FTokenStart;
    FContentStart = end;
    if (!HasRecord(kind)) {
        return;
    }
    const TAttributeReader read(attributes, FNamed);
    switch (kind) {
    case TTagKind::ktScript:
        FLanguage = read.Choice(u"LANGUAGE", ScriptLanguageKeywords, slJavaScript);
        break;
    case TTagKind::ktApplet:
        ReadApplet(read, FApplet);
        break;
    case TTagKind::ktForm:
        ReadForm(read, FForm);
        break;
    case TTagKind::ktFrameSet:
        ReadFrameSet(read, FFrameSet);
        break;
    case TTagKind::ktObject:
        ReadObject(read, FObject);
        break;
    case TTagKind::ktA:
        FLinkURL.assign(read.Value(u"HREF"));
        FLinkTarget.assign(read.Value(u"TARGET"));
        break;
    case TTagKind::ktTd:
        ReadTd(read, FTd);
        break;
    default:
        break;
    }
}

void TScanRun::FireElement(const TStringList& attributes, TPosition end) {
    const std::u16string_view content = Content();
    const TPosition start = Pos(FElementStart);
    switch (FElement) {
    case TTagKind::ktScript:
        Fire(FScan.OnScriptTagEvent, content, FLanguage, attributes, start, end);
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
        Fire(FScan.OnLinkTagEvent, FLinkURL, FLinkTarget, content, Pos(FTokenStart), end);
        break;
    default:
        break;
    }
}

// A record is read only when its event has a handler: nothing else sees it.
void TScanRun::FireImmediate(TTagKind kind, const TStringList& attributes, TPosition end) {
    const TPosition start = Pos(FTokenStart);
    switch (kind) {
    case TTagKind::ktImg:
        if (FScan.OnImageTagEvent) {
            ReadImage(TAttributeReader(attributes, FNamed), FImage);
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
            ReadFrame(TAttributeReader(attributes, FNamed), FFrame);
            FScan.OnFrameTagEvent(FFrame, attributes, start, end);
        }
        break;
    case TTagKind::ktIFrame:
        if (FScan.OnIFrameTagEvent) {
            ReadIFrame(TAttributeReader(attributes, FNamed), FIFrame);
            FScan.OnIFrameTagEvent(FIFrame, attributes, start);
        }
        break;
    case TTagKind::ktMeta:
        Fire(FScan.OnMetaTagEvent, attributes, start, end);
        break;
    case TTagKind::ktTable:
        if (FScan.OnTableTagEvent) {
            ReadTable(TAttributeReader(attributes, FNamed), FTable);
            FScan.OnTableTagEvent(FTable, attributes, start);
        }
        break;
    case TTagKind::ktTr:
        if (FScan.OnTrTagEvent) {
            ReadTr(TAttributeReader(attributes, FNamed), FTr);
            FScan.OnTrTagEvent(FTr, attributes, start);
        }
        break;
    default:
        break;
    }
}

} // namespace

// The lines, each followed by CR LF, as TStringList::Text gives them.
void TWebHTMLScan::JoinLines() {
    std::size_t size = 0;
    for (const std::u16string& line : FHTML.Lines()) {
        size += line.size() + 2;
    }
    FText.clear();
    FText.reserve(size);
    for (const std::u16string& line : FHTML.Lines()) {
        FText.append(line).append(u"\r\n");
    }
}

bool TWebHTMLScan::Parse() {
    JoinLines();
    const std::u16string_view text = FText;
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
