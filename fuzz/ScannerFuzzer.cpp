// Fuzz target for the HTML lexer and scanner: the input is a response body, turned into lines
// the way page loading does and scanned with all 29 events connected. Every handler reads every
// argument to the last code unit, so a view or record that outlives its token is caught by
// AddressSanitizer, and every position is checked against the joined text. The body decoded
// straight into the scanner (LoadHTML) must be scanned exactly as its lines are, and a tag's
// attributes must read one by one as its lines do.
//
// The input's last byte also picks the scanner's settings, and whether a handler throws part
// way through; a scanner reused after such an abandoned parse must then report exactly what a
// fresh one does.

#include "html/WebHTMLScan.h"
#include "util/PageText.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace ortelan::fuzz {
namespace {

struct TAbandon {};

[[noreturn]] void Fail(const char* what, int start, int end, std::size_t size) {
    std::fprintf(stderr, "%s: start %d, end %d, text size %zu\n", what, start, end, size);
    std::abort();
}

// The attributes read one by one (kept as spans of the page) must say what their lines say;
// lookups by name are checked for the first lines only, so that a tag with thousands of
// attributes stays fast.
void ReadsAsLines(TAttributes attributes) {
    const TStringList& lines = attributes.Lines();
    if (attributes.Count() != lines.Count()) {
        Fail("attribute count differs from the lines", attributes.Count(), lines.Count(), 0);
    }
    for (int i = 0; i < lines.Count(); ++i) {
        if (attributes.Name(i) != lines.Name(i) ||
            attributes.ValueFromIndex(i) != lines.ValueFromIndex(i) ||
            (i < 16 && attributes.Value(lines.Name(i)) != lines.Value(lines.Name(i)))) {
            Fail("an attribute reads differently from its line", i, lines.Count(), 0);
        }
    }
}

// An order-sensitive digest of everything the events delivered.
class TDigest {
public:
    void Mix(std::uint64_t value) { FHash = (FHash ^ value) * 0x100000001B3ULL; }
    void Text(std::u16string_view text) {
        Mix(text.size());
        for (const char16_t c : text) {
            Mix(c);
        }
    }
    void List(const TStringList& list) {
        Mix(static_cast<std::uint64_t>(list.Count()));
        for (const std::u16string& line : list) {
            Text(line);
        }
    }
    template <typename Enum> void Enum_(Enum value) { Mix(static_cast<std::uint64_t>(value)); }
    std::uint64_t Value() const { return FHash; }

private:
    std::uint64_t FHash = 0xCBF29CE484222325ULL;
};

void Touch(TDigest& d, const TWebImageTag& r) {
    d.Text(r.SRC), d.Text(r.ALT), d.Enum_(r.align), d.Mix(r.width), d.Mix(r.height);
    d.Mix(r.border), d.Mix(r.hspace), d.Mix(r.vspace), d.Text(r.usemap), d.Mix(r.ismap);
}
void Touch(TDigest& d, const TWebAppletTag& r) {
    d.Enum_(r.align), d.Text(r.code), d.Text(r.codebase), d.Text(r.dataFld), d.Text(r.dataSrc);
    d.Mix(r.hspace), d.Mix(r.vspace), d.Text(r.id), d.Mix(r.isTextEdit), d.Text(r.name);
    d.Text(r.src), d.Text(r.title);
}
void Touch(TDigest& d, const TWebFormTag& r) {
    d.Text(r.action), d.Text(r.id), d.Text(r.method), d.Text(r.name), d.Text(r.target);
    d.Text(r.title);
}
void Touch(TDigest& d, const TWebFrameTag& r) {
    d.Text(r.borderColor), d.Text(r.frameBorder), d.Mix(r.height), d.Text(r.id);
    d.Mix(r.marginHeight), d.Mix(r.marginWidth), d.Text(r.name), d.Enum_(r.noResize);
    d.Enum_(r.scrolling), d.Text(r.src);
}
void Touch(TDigest& d, const TWebFrameSetTag& r) {
    d.Mix(r.border), d.Text(r.borderColor), d.Mix(r.cols), d.Enum_(r.frameBorder);
    d.Mix(r.frameSpacing), d.Text(r.id), d.Mix(r.rows);
}
void Touch(TDigest& d, const TWebIFrameTag& r) {
    d.Enum_(r.align), d.Mix(r.border), d.Text(r.borderColor), d.Enum_(r.frameBorder);
    d.Mix(r.frameSpacing), d.Mix(r.height), d.Mix(r.hspace), d.Text(r.id), d.Enum_(r.noResize);
    d.Enum_(r.scrolling), d.Text(r.src), d.Mix(r.vspace), d.Mix(r.width);
}
void Touch(TDigest& d, const TWebObjectTag& r) {
    d.Enum_(r.align), d.Text(r.code), d.Text(r.codebase), d.Text(r.dataFld), d.Text(r.data);
    d.Text(r.dataSrc), d.Mix(r.disabled), d.Mix(r.height), d.Text(r.id), d.Mix(r.isTextEdit);
    d.Text(r.name), d.Text(r.title), d.Text(r.type_), d.Mix(r.width);
}
void Touch(TDigest& d, const TWebTableTag& r) {
    d.Enum_(r.align), d.Text(r.background), d.Text(r.bgColor), d.Mix(r.border);
    d.Text(r.borderColor), d.Text(r.borderColorDark), d.Text(r.borderColorLight);
    d.Mix(r.cellPadding), d.Mix(r.cellSpacing), d.Mix(r.cols), d.Enum_(r.frame), d.Mix(r.height);
    d.Text(r.id), d.Enum_(r.rules), d.Mix(r.scrollHeight), d.Mix(r.scrollLeft);
    d.Mix(r.scrollTop), d.Mix(r.scrollWidth), d.Text(r.style), d.Text(r.title), d.Mix(r.width);
}
void Touch(TDigest& d, const TWebTrTag& r) {
    d.Enum_(r.align), d.Text(r.bgColor), d.Text(r.borderColor), d.Text(r.borderColorDark);
    d.Text(r.borderColorLight), d.Text(r.style), d.Text(r.title), d.Enum_(r.valign);
}
void Touch(TDigest& d, const TWebTdTag& r) {
    d.Enum_(r.align), d.Text(r.background), d.Text(r.bgColor), d.Text(r.borderColor);
    d.Text(r.borderColorDark), d.Text(r.borderColorLight), d.Mix(r.colSpan), d.Mix(r.height);
    d.Text(r.id), d.Mix(r.noWrap), d.Mix(r.rowSpan), d.Text(r.style), d.Text(r.title);
    d.Enum_(r.valign), d.Mix(r.width);
}

// Listens to one parse: digests every argument and checks every position.
class TListener {
public:
    TListener(std::size_t textSize, int throwAtTag)
        : FTextSize(textSize), FThrowAtTag(throwAtTag) {}

    void Connect(TWebHTMLScan& scan);
    std::uint64_t Digest() const { return FDigest.Value(); }

private:
    // Every event alike: its number, then each argument in order; its positions are checked
    // together once all are in.
    template <typename... Args> void Heard(int event, const Args&... arguments) {
        FDigest.Mix(static_cast<std::uint64_t>(event) << 56);
        FPositionCount = 0;
        (Take(arguments), ...);
        if (FPositionCount == 2) {
            Span(FPositions[0], FPositions[1]);
        } else if (FPositionCount == 1) {
            Start(FPositions[0]);
        }
    }
    void Take(TTextArg text) { FDigest.Text(text); }
    void Take(TAttributes attributes) {
        ReadsAsLines(attributes);
        FDigest.List(attributes.Lines());
    }
    void Take(TWebHTMLScriptLanguage language) { FDigest.Enum_(language); }
    void Take(TPosition position) {
        if (FPositionCount == 2) {
            Fail("more than two positions", position, -1, FTextSize);
        }
        FPositions[FPositionCount++] = position;
    }
    void Take(const void* sender) {
        if (sender != FScanner) {
            Fail("a parse notification's sender is not the scanner", 0, 0, FTextSize);
        }
    }
    template <typename Record>
    requires requires(TDigest& digest, const Record& record) { Touch(digest, record); }
    void Take(const Record& record) { Touch(FDigest, record); }

    // start and end as one event reports them: both inside the joined text, the start at most
    // one past the end (a text run's start is 1-based).
    void Span(int start, int end) {
        if (start < 0 || end < 0 || static_cast<std::size_t>(end) > FTextSize || start > end + 1) {
            Fail("position out of range", start, end, FTextSize);
        }
        FDigest.Mix(static_cast<std::uint32_t>(start)),
            FDigest.Mix(static_cast<std::uint32_t>(end));
    }
    void Start(int start) {
        if (start < 0 || static_cast<std::size_t>(start) > FTextSize) {
            Fail("start out of range", start, -1, FTextSize);
        }
        FDigest.Mix(static_cast<std::uint32_t>(start));
    }

    std::size_t FTextSize;
    int FThrowAtTag;
    int FTags = 0;
    const void* FScanner = nullptr;
    std::array<int, 2> FPositions{};
    int FPositionCount = 0;
    TDigest FDigest;
};

void TListener::Connect(TWebHTMLScan& scan) {
    FScanner = &scan;
    int event = 0;
#define ORTELAN_LISTEN(Property, Hook, Parameters, Arguments)                                      \
    scan.Property = [this, number = ++event](const auto&... arguments) {                           \
        Heard(number, arguments...);                                                               \
    };
    ORTELAN_WEB_SCAN_EVENTS(ORTELAN_LISTEN)
#undef ORTELAN_LISTEN
    // The tag handler also ends the parse part way, when told to.
    scan.OnTagEvent = [this, heard = scan.OnTagEvent](TTextArg szTagName, TAttributes Attributes,
                                                      TPosition iStartPosition,
                                                      TPosition iEndPosition) {
        heard(szTagName, Attributes, iStartPosition, iEndPosition);
        if (++FTags == FThrowAtTag) {
            throw TAbandon{};
        }
    };
}

struct TSettings {
    TEditCharCase CharCase;
    bool ReplaceSpecialChars;
    int ThrowAtTag; // 0: no handler throws
};

TSettings SettingsFrom(std::uint8_t b) {
    constexpr TEditCharCase Cases[] = {TEditCharCase::ecNormal, TEditCharCase::ecUpperCase,
                                       TEditCharCase::ecLowerCase};
    return {Cases[b % 3], (b & 0x40) == 0, (b & 0x80) != 0 ? 1 + (b & 0x0F) : 0};
}

// The page as lines, or as the body they come from.
struct TPage {
    const TStringList& Lines;
    std::string_view Body;
};

std::uint64_t Scan(TWebHTMLScan& scan, const TPage& page, bool fromBody, int throwAtTag) {
    const std::size_t textSize = page.Lines.Text().size();
    TListener listener(textSize, throwAtTag);
    listener.Connect(scan);
    if (fromBody) {
        scan.LoadHTML(page.Body);
    } else {
        scan.SetHTML(page.Lines);
    }
    if (scan.HTML() != page.Lines) {
        Fail("the scanner's lines differ from the page's", 0, 0, textSize);
    }
    if (scan.Parse() != (textSize != 0)) {
        Fail("Parse result", 0, 0, textSize);
    }
    if (scan.TokensCount() < 0) {
        Fail("negative token count", scan.TokensCount(), 0, 0);
    }
    return listener.Digest();
}

} // namespace
} // namespace ortelan::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ortelan;
    using namespace ortelan::fuzz;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const TSettings settings = SettingsFrom(size == 0 ? 0 : data[size - 1]);
    const TStringList lines = BytesToLines(body);
    const TPage page{lines, body};

    TWebHTMLScan fresh;
    fresh.SetTagCharCase(settings.CharCase);
    fresh.SetReplaceSpecialChars(settings.ReplaceSpecialChars);
    const std::uint64_t expected = Scan(fresh, page, false, 0);
    if (Scan(fresh, page, true, 0) != expected) {
        Fail("the body loaded straight into the scanner is scanned differently", 0, 0, 0);
    }
    if (settings.ThrowAtTag == 0) {
        return 0;
    }

    TWebHTMLScan reused;
    reused.SetTagCharCase(settings.CharCase);
    reused.SetReplaceSpecialChars(settings.ReplaceSpecialChars);
    try {
        Scan(reused, page, true, settings.ThrowAtTag);
    } catch (const TAbandon&) {
        // the handler ended the parse part way; the next one must not notice
    }
    if (Scan(reused, page, true, 0) != expected) {
        Fail("a parse after an abandoned one differs from a fresh parse", 0, 0, 0);
    }
    return 0;
}
