/*
 * Tests the HTML scanner through its events. TRecorder hooks every handler of TWebHTMLScan and
 * turns each call into a one-line string with Show and Line. It also copies the tag records that
 * the typed handlers receive. Scan runs one parse with the given options and strips the Before and
 * After lines that bracket a completed run, and ExpectEvents compares whole event sequences page
 * by page. The other tests read the kept records to check how attribute texts become numbers,
 * enumerations and booleans, and they cover settings, token counts, repeated parsing, a throwing
 * handler and pages loaded from bytes.
 */
#include "html/WebHTMLScan.h"
#include "util/PageText.h"
#include "util/Utf16Text.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace ortelan {
namespace {

// Converts to UTF-8 and writes CR and LF as the two-character escapes \r and \n, so a run that
// spans lines still fits on one event line. A text of x, CR, LF prints as x\r\n, which is how the
// expected strings spell line breaks.
std::string Show(std::u16string_view text) {
    std::string out;
    for (const char c : ToUtf8(text)) {
        out += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return out;
}

// Wraps the lines in brackets and puts '|' between them. The separator is added only once out
// holds more than "[", that is from the second line on, so an empty list prints "[]" and {href=u,
// target=_blank} prints "[href=u|target=_blank]".
std::string Show(const TStringList& list) {
    std::string out = "[";
    for (const std::u16string& line : list) {
        // Not ("|" or "") + Show(line): GCC 12 at -O3 warns of an overlapping copy there
        // (-Wrestrict, a false positive).
        if (out.size() > 1) {
            out += '|';
        }
        out += Show(line);
    }
    return out + "]";
}

// Attributes print through their stored lines, so each attribute shows as the name=value text the
// scanner kept, with quotes already removed, as "href=u" shows.
std::string Show(const TWebAttributes& attributes) {
    return Show(attributes.Lines());
}

std::string Show(int position) {
    return std::to_string(position);
}

// The fold appends a space and Show(part) for each part in order, and the part's type picks the
// overload. Line("End", u"/p", 7, 11) gives "End /p 7 11". An empty text still gets its space,
// which is why a link with no target prints "Link x  a" with two spaces.
template <typename... Parts> std::string Line(std::string name, const Parts&... parts) {
    ((name += " " + Show(parts)), ...);
    return name;
}

// Every event written as one line, with the records of the last tags of each kind kept.
struct TRecorder {
    std::vector<std::string> Events;
    // Filled by OnBeforeParse so a test can check which object the scanner passes as sender.
    const void* Sender = nullptr;
    TWebImageTag Image;
    TWebAppletTag Applet;
    TWebFormTag Form;
    TWebFrameTag Frame;
    TWebFrameSetTag FrameSet;
    TWebIFrameTag IFrame;
    TWebObjectTag Object;
    TWebTableTag Table;
    TWebTrTag Tr;
    // A vector rather than a single record, because a test needs the record of every cell, also of
    // one closed by the next cell.
    std::vector<TWebTdTag> Tds;
    // Only a starting value: each Script event overwrites it with the language that the scanner
    // passes.
    TWebHTMLScriptLanguage Language = TWebHTMLScriptLanguage::slJavaScript;

    // Each handler captures this or a reference to Events, so the recorder must stay alive and in
    // place for as long as the scanner can fire. Events keeps the exact call order, which the
    // expected sequences depend on.
    void Connect(TWebHTMLScan& scan) {
        auto& e = Events;
        scan.OnBeforeParse = [this](const void* sender) {
            Sender = sender;
            Events.push_back("Before");
        };
        scan.OnAfterParse = [&e](const void*) { e.push_back("After"); };
        // The generic parameters take whatever name and attribute types the handler signature
        // declares, and the Show overloads format them.
        scan.OnTagEvent = [&e](auto name, auto& a, int s, int f) {
            e.push_back(Line("Tag", name, a, s, f));
        };
        scan.OnStartTagEvent = [&e](auto name, auto& a, int s, int f) {
            e.push_back(Line("Start", name, a, s, f));
        };
        scan.OnEndTagEvent = [&e](auto name, int s, int f) {
            e.push_back(Line("End", name, s, f));
        };
        scan.OnTextEvent = [&e](auto text, int s, int f) { e.push_back(Line("Text", text, s, f)); };
        scan.OnImageTagEvent = [this](const TWebImageTag& r, auto& a, int s, int f) {
            Image = r;
            Events.push_back(Line("Image", a, s, f));
        };
        scan.OnTitleTagEvent = [&e](auto t, int s, int f) { e.push_back(Line("Title", t, s, f)); };
        scan.OnLinkTagEvent = [&e](auto url, auto target, auto text, int s, int f) {
            e.push_back(Line("Link", url, target, text, s, f));
        };
        scan.OnAppletTagEvent = [this](auto t, const TWebAppletTag& r, auto& a, int s, int f) {
            Applet = r;
            Events.push_back(Line("Applet", t, a, s, f));
        };
        scan.OnBodyTagEvent = [&e](auto t, int s, int f) { e.push_back(Line("Body", t, s, f)); };
        // Div, Font, IFrame, Table and Tr handlers get only a start position, so their lines end
        // with a single number.
        scan.OnDivTagEvent = [&e](auto& a, int s) { e.push_back(Line("Div", a, s)); };
        scan.OnFontTagEvent = [&e](auto& a, int s) { e.push_back(Line("Font", a, s)); };
        scan.OnFormTagEvent = [this](auto t, const TWebFormTag& r, auto& a, int s, int f) {
            Form = r;
            Events.push_back(Line("Form", t, a, s, f));
        };
        scan.OnFrameTagEvent = [this](const TWebFrameTag& r, auto& a, int s, int f) {
            Frame = r;
            Events.push_back(Line("Frame", a, s, f));
        };
        scan.OnFrameSetTagEvent = [this](auto t, const TWebFrameSetTag& r, auto& a, int s, int f) {
            FrameSet = r;
            Events.push_back(Line("FrameSet", t, a, s, f));
        };
        scan.OnHeadTagEvent = [&e](auto t, int s, int f) { e.push_back(Line("Head", t, s, f)); };
        scan.OnIFrameTagEvent = [this](const TWebIFrameTag& r, auto& a, int s) {
            IFrame = r;
            Events.push_back(Line("IFrame", a, s));
        };
        scan.OnUlTagEvent = [&e](auto t, auto& a, int s, int f) {
            e.push_back(Line("Ul", t, a, s, f));
        };
        scan.OnOlTagEvent = [&e](auto t, auto& a, int s, int f) {
            e.push_back(Line("Ol", t, a, s, f));
        };
        scan.OnLiTagEvent = [&e](auto t, auto& a, int s, int f) {
            e.push_back(Line("Li", t, a, s, f));
        };
        scan.OnMapTagEvent = [&e](auto t, auto& a, int s, int f) {
            e.push_back(Line("Map", t, a, s, f));
        };
        scan.OnMetaTagEvent = [&e](auto& a, int s, int f) { e.push_back(Line("Meta", a, s, f)); };
        scan.OnObjectTagEvent = [this](auto t, const TWebObjectTag& r, auto& a, int s, int f) {
            Object = r;
            Events.push_back(Line("Object", t, a, s, f));
        };
        scan.OnScriptTagEvent = [this](auto t, TWebHTMLScriptLanguage l, auto& a, int s, int f) {
            Language = l;
            Events.push_back(Line("Script", t, a, s, f));
        };
        scan.OnStyleTagEvent = [&e](auto t, auto& a, int s, int f) {
            e.push_back(Line("Style", t, a, s, f));
        };
        scan.OnTableTagEvent = [this](const TWebTableTag& r, auto& a, int s) {
            Table = r;
            Events.push_back(Line("Table", a, s));
        };
        scan.OnTrTagEvent = [this](const TWebTrTag& r, auto& a, int s) {
            Tr = r;
            Events.push_back(Line("Tr", a, s));
        };
        scan.OnTdTagEvent = [this](auto t, const TWebTdTag& r, auto& a, int s, int f) {
            // Appends instead of overwriting, so every Td event leaves its own record.
            Tds.push_back(r);
            Events.push_back(Line("Td", t, a, s, f));
        };
    }
};

// These defaults differ from a new scanner, whose ReplaceSpecialChars starts true. Scan therefore
// sets both options on every run.
struct TScanOptions {
    bool ReplaceSpecialChars = false;
    TEditCharCase TagCharCase = TEditCharCase::ecNormal;
};

// The events between OnBeforeParse and OnAfterParse, with the page parsers' settings unless
// told otherwise.
std::vector<std::string> Scan(const TStringList& lines, TScanOptions options = {}) {
    // A fresh scanner and recorder for each call, so no state of an earlier page reaches this one.
    TWebHTMLScan scan;
    TRecorder recorder;
    recorder.Connect(scan);
    scan.SetHTML(lines);
    scan.SetReplaceSpecialChars(options.ReplaceSpecialChars);
    scan.SetTagCharCase(options.TagCharCase);
    // Parse must report success here, so every page passed to Scan has to be non-empty.
    EXPECT_TRUE(scan.Parse());
    std::vector<std::string>& events = recorder.Events;
    EXPECT_EQ(events.front(), "Before");
    EXPECT_EQ(events.back(), "After");
    // Drops the first and last lines, the two notifications checked just above.
    return {events.begin() + 1, events.end() - 1};
}

struct TScanCase {
    TStringList Lines;
    std::vector<std::string> Events;
};

void ExpectEvents(const std::vector<TScanCase>& cases, TScanOptions options = {}) {
    for (const TScanCase& c : cases) {
        // On a mismatch the page is printed with its line breaks escaped, to show which case
        // failed.
        EXPECT_EQ(Scan(c.Lines, options), c.Events) << Show(c.Lines);
    }
}

// The expected positions follow two conventions. A tag reports its zero-based start and one past
// its end: "<p>" at 0 to 2 gives 0 3. A text run reports its one-based first and last character:
// "a  b" at 3 to 6 gives 4 7. The lines of a page are joined with CR LF, so "<i>" on the second
// line starts at 10.
TEST(HTMLScanner, TextRunsKeepTheirSourceAndPositions) {
    ExpectEvents({
        {{u"<p>a  b</p>"},
         {"Tag p [] 0 3", "Start p [] 0 3", "Text a  b 4 7", "Tag /p [] 7 11", "End /p 7 11"}},
        // whitespace-only runs are reported; the line break after the last tag is not
        {{u"<b>x</b>", u"<i>"},
         {"Tag b [] 0 3", "Start b [] 0 3", "Text x 4 4", "Tag /b [] 4 8", "End /b 4 8",
          "Text \\r\\n 9 10", "Tag i [] 10 13", "Start i [] 10 13"}},
        // leading whitespace of the page belongs to nothing
        {{u"   x<b>"}, {"Text x 4 4", "Tag b [] 4 7", "Start b [] 4 7"}},
        // what the lexer skips stays in the run
        {{u"<!DOCTYPE html><p>"},
         {"Text <!DOCTYPE html> 1 15", "Tag p [] 15 18", "Start p [] 15 18"}},
        {{u"a < b"}, {"Text a  1 2", "Tag  [] 2 7"}},
        // text after the last tag is never reported
        {{u"<p>tail"}, {"Tag p [] 0 3", "Start p [] 0 3"}},
        {{u"only text"}, {}},
        {{u"a", u"", u" b<br>"},
         {"Text a\\r\\n\\r\\n b 1 7", "Tag br [] 7 11", "Start br [] 7 11"}},
    });
}

// "<br />" gives two tags: "br" from 0 to 4, then an end tag "/br" from 4 to 6 made of the "/>".
// "<>" ends at 4 because an unclosed tag runs through the page's trailing line break.
TEST(HTMLScanner, TagsEndTagsAndComments) {
    ExpectEvents({
        {{u"<br />"}, {"Tag br [] 0 4", "Start br [] 0 4", "Tag /br [] 4 6", "End /br 4 6"}},
        {{u"<!-- c -->"}, {"Tag !-- [    c --] 0 10", "Start !-- [    c --] 0 10"}},
        {{u"<?xml version='1.0'?>"},
         {"Tag ?xml [version=1.0] 0 21", "Start ?xml [version=1.0] 0 21"}},
        {{u"<a HREF=x>"}, {"Tag a [HREF=x] 0 10", "Start a [HREF=x] 0 10"}},
        // an empty name is reported by OnTagEvent only
        {{u"<>"}, {"Tag  [] 0 4"}},
        {{u"</>"}, {"Tag / [] 0 3", "End / 0 3"}},
        // "x />": text, since no tag asked for the "/>"
        {{u"x /><b>"}, {"Text x /> 1 4", "Tag b [] 4 7", "Start b [] 4 7"}},
    });
}

// In the first case the Td event comes between the closing tag's Tag and End lines. The "</tr>"
// with no row open gives only its Tag and End lines.
TEST(HTMLScanner, TagCharCaseChangesOnlyTheReportedNames) {
    ExpectEvents({{{u"<Td>a</tD></tr>"},
                   {"Tag td [] 0 4", "Start td [] 0 4", "Text a 5 5", "Tag /td [] 5 10",
                    "Td a [] 0 10", "End /td 5 10", "Tag /tr [] 10 15", "End /tr 10 15"}}},
                 {.TagCharCase = TEditCharCase::ecLowerCase});
    ExpectEvents({{{u"<Td>a</tD>"},
                   {"Tag TD [] 0 4", "Start TD [] 0 4", "Text a 5 5", "Tag /TD [] 5 10",
                    "Td a [] 0 10", "End /TD 5 10"}}},
                 {.TagCharCase = TEditCharCase::ecUpperCase});
    // only a to z change
    ExpectEvents({{{u"<Äb>"}, {"Tag ÄB [] 0 4", "Start ÄB [] 0 4"}}},
                 {.TagCharCase = TEditCharCase::ecUpperCase});
}

// Title, Link and Ol fire after the End line of their closing tag. Title spans from the start of
// its start tag to the end of its end tag (0 to 20), while Link carries only the end tag's
// positions (30 34).
TEST(HTMLScanner, ElementsReportTheirRawContentWhenTheyEnd) {
    ExpectEvents({
        {{u"<title>Hello</title>"},
         {"Tag title [] 0 7", "Start title [] 0 7", "Text Hello 8 12", "Tag /title [] 12 20",
          "End /title 12 20", "Title Hello 0 20"}},
        {{u"<a href='u' target='_blank'>Go</a>"},
         {"Tag a [href=u|target=_blank] 0 28", "Start a [href=u|target=_blank] 0 28",
          "Text Go 29 30", "Tag /a [] 30 34", "End /a 30 34", "Link u _blank Go 30 34"}},
        {{u"<ol>x</ol>"},
         {"Tag ol [] 0 4", "Start ol [] 0 4", "Text x 5 5", "Tag /ol [] 5 10", "End /ol 5 10",
          "Ol x [] 0 10"}},
        // the content is the source as it stands, nested start tags included
        {{u"<ul><b>x", u"</ul>"},
         {"Tag ul [] 0 4", "Start ul [] 0 4", "Tag b [] 4 7", "Start b [] 4 7", "Text x\\r\\n 8 10",
          "Tag /ul [] 10 15", "End /ul 10 15", "Ul <b>x\\r\\n [] 0 15"}},
    });
}

TEST(HTMLScanner, EachElementKindFiresItsEvent) {
    struct TCase {
        std::u16string_view Page;
        std::string Event;
    };
    // Each entry holds only the last event the page fires, which for these pages is the element's
    // own event.
    const TCase cases[] = {
        {u"<script>var a = 1;</script>", "Script var a = 1; [] 0 27"},
        // script bodies are not special: "<b)" is a tag whose attributes run over the end tag
        {u"<script>if (a<b) x()</script>", "Start b) [] 13 29"},
        {u"<applet code=A>p</applet>", "Applet p [] 0 25"},
        {u"<body>b</body>", "Body b 0 14"},
        {u"<form action=s>f</form>", "Form f [] 0 23"},
        {u"<frameset>f</frameset>", "FrameSet f [] 0 22"},
        {u"<head>h</head>", "Head h 0 14"},
        {u"<ul>u</ul>", "Ul u [] 0 10"},
        {u"<map>m</map>", "Map m [] 0 12"},
        {u"<object>o</object>", "Object o [] 0 18"},
        {u"<style>p{}</style>", "Style p{} [] 0 18"},
        {u"<A HREF=x>a</A>", "Link x  a 11 15"},
        {u"<title></title>", "Title  0 15"},
    };
    for (const TCase& c : cases) {
        const std::vector<std::string> events = Scan({std::u16string(c.Page)});
        // Guards events.back() against an empty result.
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back(), c.Event) << Show(c.Page);
    }
}

// One element is open at a time, and any end tag closes it.
TEST(HTMLScanner, TheSingleElementSlot) {
    // Keeps only the element-specific events by dropping the four generic kinds.
    const auto elementEvents = [](std::u16string_view page) {
        std::vector<std::string> kept;
        for (const std::string& event : Scan({std::u16string(page)})) {
            if (!event.starts_with("Tag") && !event.starts_with("Start") &&
                !event.starts_with("End") && !event.starts_with("Text")) {
                kept.push_back(event);
            }
        }
        return kept;
    };
    using TEvents = std::vector<std::string>;
    // an end tag of its own content ends the element
    EXPECT_EQ(elementEvents(u"<title>a<b>x</b></title>"), TEvents{});
    EXPECT_EQ(elementEvents(u"<a href=x>t<b>u</b></a>"), TEvents{});
    // a new element start tag replaces the open one
    EXPECT_EQ(elementEvents(u"<title>a<script>b</script></title>"), TEvents{"Script b [] 8 26"});
    // The li replaces the open ul, and "</ul>" then ends the li, so the Li event spans from 4 to
    // the end of "</ul>" at 14.
    EXPECT_EQ(elementEvents(u"<ul><li>a</ul>"), TEvents{"Li a [] 4 14"});
    // a start tag of no element kind leaves the element open
    EXPECT_EQ(elementEvents(u"<title>a<br>b</title>"), TEvents{"Title a<br>b 0 21"});
    // an immediate kind does not touch it either
    EXPECT_EQ(elementEvents(u"<form><div>d</form>"), (TEvents{"Div [] 6", "Form <div>d [] 0 19"}));
    // an end tag of another kind closes silently
    EXPECT_EQ(elementEvents(u"<head>x</body></head>"), TEvents{});
    // the end of the page fires nothing
    EXPECT_EQ(elementEvents(u"<title>x"), TEvents{});
}

// "Li a [] 4 13" fires between the second li's Tag and Start lines. It spans from the first li's
// start to the end of the second li's start tag.
TEST(HTMLScanner, ListItemsEndAtTheNextItemOrTheListEnd) {
    ExpectEvents({
        {{u"<ul><li>a<li>b</ul>"},
         {"Tag ul [] 0 4", "Start ul [] 0 4", "Tag li [] 4 8", "Start li [] 4 8", "Text a 9 9",
          "Tag li [] 9 13", "Li a [] 4 13", "Start li [] 9 13", "Text b 14 14", "Tag /ul [] 14 19",
          "Li b [] 9 19", "End /ul 14 19"}},
    });
    // Keeps only the list events.
    const auto items = [](std::u16string_view page) {
        std::vector<std::string> kept;
        for (const std::string& event : Scan({std::u16string(page)})) {
            if (event.starts_with("Li") || event.starts_with("Ul") || event.starts_with("Ol")) {
                kept.push_back(event);
            }
        }
        return kept;
    };
    using TEvents = std::vector<std::string>;
    EXPECT_EQ(items(u"<ul><li>a</li><li>b</li></ul>"), TEvents{});
    EXPECT_EQ(items(u"<ol><li>a</ol>"), TEvents{"Li a [] 4 14"});
    // the next item's attributes travel with the event that it fires
    EXPECT_EQ(items(u"<li>a<LI class=x>b</UL>"), (TEvents{"Li a [class=x] 0 17", "Li b [] 5 23"}));
    // a "/li" closes silently, a "/ol" with no item open fires nothing
    EXPECT_EQ(items(u"<li>a</li></ol>"), TEvents{});
}

TEST(HTMLScanner, TableCellsEndAtTheNextCellOrTheRowEnd) {
    // Tr is immediate and fires at its start, 0. Each Td fires on its "/td" before the End line
    // and spans from the cell's start tag to the end of "</td>" (4 to 14).
    ExpectEvents({
        {{u"<tr><td>1</td><td>2</td></tr>"},
         {"Tag tr [] 0 4", "Start tr [] 0 4", "Tr [] 0", "Tag td [] 4 8", "Start td [] 4 8",
          "Text 1 9 9", "Tag /td [] 9 14", "Td 1 [] 4 14", "End /td 9 14", "Tag td [] 14 18",
          "Start td [] 14 18", "Text 2 19 19", "Tag /td [] 19 24", "Td 2 [] 14 24", "End /td 19 24",
          "Tag /tr [] 24 29", "End /tr 24 29"}},
        {{u"<td>a<td>b</tr>"},
         {"Tag td [] 0 4", "Start td [] 0 4", "Text a 5 5", "Tag td [] 5 9", "Td a [] 0 9",
          "Start td [] 5 9", "Text b 10 10", "Tag /tr [] 10 15", "Td b [] 5 15", "End /tr 10 15"}},
    });
}

// The first cell is closed by the next start tag, yet its record keeps its own style and id. The
// second cell's record has an empty style, so nothing carries over from the first cell.
TEST(HTMLScanner, ACellClosedByTheNextGetsItsOwnRecord) {
    TWebHTMLScan scan;
    TRecorder recorder;
    recorder.Connect(scan);
    scan.SetHTML({u"<td style='s' id='i'>a<td id=j width=5>b</td>"});
    scan.Parse();
    ASSERT_EQ(recorder.Tds.size(), 2u);
    EXPECT_EQ(recorder.Tds[0].style, u"s");
    EXPECT_EQ(recorder.Tds[0].id, u"i");
    EXPECT_EQ(recorder.Tds[1].style, u"");
    EXPECT_EQ(recorder.Tds[1].id, u"j");
    EXPECT_EQ(recorder.Tds[1].width, 5);
}

TEST(HTMLScanner, ImmediateTagsFireWithTheirStartTag) {
    // Image, Frame and Meta report start and finish, while Div, Font, IFrame, Table and Tr report
    // only the start. Each fires right after its Start line.
    ExpectEvents({
        {{u"<img src=a.jpg>"},
         {"Tag img [src=a.jpg] 0 15", "Start img [src=a.jpg] 0 15", "Image [src=a.jpg] 0 15"}},
        {{u"<div id=d>"}, {"Tag div [id=d] 0 10", "Start div [id=d] 0 10", "Div [id=d] 0"}},
        {{u"<font size=2>"},
         {"Tag font [size=2] 0 13", "Start font [size=2] 0 13", "Font [size=2] 0"}},
        {{u"<frame src=f>"},
         {"Tag frame [src=f] 0 13", "Start frame [src=f] 0 13", "Frame [src=f] 0 13"}},
        {{u"<iframe>"}, {"Tag iframe [] 0 8", "Start iframe [] 0 8", "IFrame [] 0"}},
        {{u"<meta charset=x>"},
         {"Tag meta [charset=x] 0 16", "Start meta [charset=x] 0 16", "Meta [charset=x] 0 16"}},
        {{u"<table>"}, {"Tag table [] 0 7", "Start table [] 0 7", "Table [] 0"}},
        {{u"<TR>"}, {"Tag TR [] 0 4", "Start TR [] 0 4", "Tr [] 0"}},
        // an end tag of an immediate kind is only an end tag
        {{u"<x></div>"}, {"Tag x [] 0 3", "Start x [] 0 3", "Tag /div [] 3 9", "End /div 3 9"}},
    });
}

TEST(HTMLScanner, RecordsReadTextsAndNumbers) {
    TWebHTMLScan scan;
    TRecorder recorder;
    recorder.Connect(scan);
    // The img tag spans two lines, and its attributes after the line break are still read into the
    // record.
    scan.SetHTML({
        u"<img SRC='a.jpg' alt=\"Modell 1:43\" width=100 height=100% border=-2 hspace=+3",
        u" vspace=2147483647 usemap=#m ismap>",
        u"<table width=2147483648 cellpadding=x cellspacing='' cols=' 4' bgcolor=#fff>",
    });
    scan.Parse();
    const TWebImageTag& image = recorder.Image;
    EXPECT_EQ(image.SRC, u"a.jpg");
    EXPECT_EQ(image.ALT, u"Modell 1:43");
    EXPECT_EQ(image.width, 100);
    EXPECT_EQ(image.height, 0); // «100%» is no whole number
    EXPECT_EQ(image.border, -2);
    // A leading '+' is accepted: "+3" reads as 3.
    EXPECT_EQ(image.hspace, 3);
    // 2147483647 is the largest value that fits in 32 bits and is read as it stands.
    EXPECT_EQ(image.vspace, 2147483647);
    EXPECT_EQ(image.usemap, u"#m");
    EXPECT_FALSE(image.ismap); // a bare attribute is never stored
    // No align attribute is given, so this and the table's frame and rules below are the values
    // the records hold when nothing sets them.
    EXPECT_EQ(image.align, TWebHTMLAlign::haLeft);
    const TWebTableTag& table = recorder.Table;
    EXPECT_EQ(table.width, 0); // beyond 32 bits
    // A non-numeric value ("x"), an empty one ('') and one with a leading space (' 4') all give 0.
    EXPECT_EQ(table.cellPadding, 0);
    EXPECT_EQ(table.cellSpacing, 0);
    EXPECT_EQ(table.cols, 0);
    EXPECT_EQ(table.bgColor, u"#fff");
    EXPECT_EQ(table.frame, TWebHTMLTableFrame::tfAbove);
    EXPECT_EQ(table.rules, TWebHTMLTableRules::trAll);
}

TEST(HTMLScanner, RecordsReadEnumerationsAndBooleans) {
    TWebHTMLScan scan;
    TRecorder recorder;
    recorder.Connect(scan);
    // Keyword values are written in mixed case (absMiddle, Left, No, NO, Groups, RIGHT, TOP), so
    // the checks below show that keywords match regardless of case.
    scan.SetHTML({
        u"<img align=absMiddle><iframe align=Left frameborder=No scrolling=yes noresize=resize>",
        u"<frame scrolling=NO noresize=x frameborder=0 marginwidth=4>",
        u"<frameset frameborder=1 rows=3></frameset>",
        u"<table frame=vsides rules=Groups align=middle>",
        u"<tr valign=center align=RIGHT><td nowrap=NoWrap valign=TOP colspan=2></td>",
        u"<object disabled=disabled type=t ISTEXTEDIT=1 data=d></object>",
        u"<applet align=texttop code=c></applet>",
        u"<form method=post action=/s name=f></form>",
        u"<script language='VBScript'></script>",
    });
    scan.Parse();
    EXPECT_EQ(recorder.Image.align, TWebHTMLAlign::haAbsMiddle);
    EXPECT_EQ(recorder.IFrame.align, TWebHTMLAlign::haLeft);
    EXPECT_EQ(recorder.IFrame.frameBorder, TWebHTMLFrameBorder::fbNo);
    EXPECT_EQ(recorder.IFrame.scrolling, TWebHTMLScrolling::hsYes);
    // noresize=resize gives hrResize, and on the frame below noresize=x gives hrNoResize.
    EXPECT_EQ(recorder.IFrame.noResize, TWebHTMLResize::hrResize);
    EXPECT_EQ(recorder.Frame.scrolling, TWebHTMLScrolling::hsNo);
    EXPECT_EQ(recorder.Frame.noResize, TWebHTMLResize::hrNoResize);
    EXPECT_EQ(recorder.Frame.frameBorder, u"0"); // a text field in this record
    EXPECT_EQ(recorder.Frame.marginWidth, 4);
    EXPECT_EQ(recorder.FrameSet.frameBorder, TWebHTMLFrameBorder::fb1);
    EXPECT_EQ(recorder.FrameSet.rows, 3);
    EXPECT_EQ(recorder.Table.frame, TWebHTMLTableFrame::tfVSides);
    EXPECT_EQ(recorder.Table.rules, TWebHTMLTableRules::trGroups);
    EXPECT_EQ(recorder.Table.align, TWebHTMLAlign::haMiddle);
    // valign=center reads as vaCenter.
    EXPECT_EQ(recorder.Tr.valign, TWebHTMLVAlign::vaCenter);
    EXPECT_EQ(recorder.Tr.align, TWebHTMLAlign::haRight);
    ASSERT_EQ(recorder.Tds.size(), 1u);
    // nowrap counts as true when its value is the word NoWrap, in any case.
    EXPECT_TRUE(recorder.Tds[0].noWrap);
    EXPECT_EQ(recorder.Tds[0].valign, TWebHTMLVAlign::vaTop);
    EXPECT_EQ(recorder.Tds[0].colSpan, 2);
    // disabled=disabled sets the flag.
    EXPECT_TRUE(recorder.Object.disabled);
    EXPECT_FALSE(recorder.Object.isTextEdit); // only a bare line would count
    EXPECT_EQ(recorder.Object.type_, u"t");
    EXPECT_EQ(recorder.Object.data, u"d");
    EXPECT_EQ(recorder.Applet.align, TWebHTMLAlign::haTextTop);
    EXPECT_EQ(recorder.Applet.code, u"c");
    EXPECT_EQ(recorder.Form.method, u"post");
    EXPECT_EQ(recorder.Form.action, u"/s");
    // The quoted value 'VBScript' still matches once the quotes are removed.
    EXPECT_EQ(recorder.Language, TWebHTMLScriptLanguage::slVBScript);
}

TEST(HTMLScanner, KeywordsMatchWholeValuesOnly) {
    struct TCase {
        std::u16string_view Page;
        TWebHTMLFrameBorder FrameBorder;
        TWebHTMLScriptLanguage Language;
        bool NoWrap;
    };
    using enum TWebHTMLFrameBorder;
    using enum TWebHTMLScriptLanguage;
    // The last two rows use values that match no keyword: frameborder falls back to fbYes,
    // language to slJavaScript and nowrap to false. This includes "nope", "JScript1", a leading
    // space in ' 0', an empty language and a bare nowrap.
    const TCase cases[] = {
        {u"<frameset frameborder=yes><script language=jscript></script><td nowrap=nowrap></td>",
         fbYes, slJScript, true},
        {u"<frameset frameborder=nope><script language=JScript1></script><td nowrap=yes></td>",
         fbYes, slJavaScript, false},
        {u"<frameset frameborder=' 0'><script language=''></script><td nowrap></td>", fbYes,
         slJavaScript, false},
    };
    for (const TCase& c : cases) {
        // A fresh scanner and recorder for each case, so no record of an earlier case can satisfy
        // a check.
        TWebHTMLScan scan;
        TRecorder recorder;
        recorder.Connect(scan);
        scan.SetHTML({std::u16string(c.Page)});
        scan.Parse();
        EXPECT_EQ(recorder.FrameSet.frameBorder, c.FrameBorder) << Show(c.Page);
        EXPECT_EQ(recorder.Language, c.Language) << Show(c.Page);
        // Makes sure exactly one cell fired before Tds[0] is read.
        ASSERT_EQ(recorder.Tds.size(), 1u);
        EXPECT_EQ(recorder.Tds[0].noWrap, c.NoWrap) << Show(c.Page);
    }
}

TEST(HTMLScanner, ReplaceSpecialCharsDecodesNamedReferencesOfTextRuns) {
    ExpectEvents(
        {
            {{u"a&amp;b<x>"}, {"Text a&b 1 7", "Tag x [] 7 10", "Start x [] 7 10"}},
            {{u"&yuml;&#65;&uuml;&ucirc;&nbsp;&szlig;<x>"},
             {"Text &yuml;&#65;&uuml;ы Я 1 37", "Tag x [] 37 40", "Start x [] 37 40"}},
            {{u"&amp;lt;<x>"}, {"Text < 1 8", "Tag x [] 8 11", "Start x [] 8 11"}},
            // attribute values and element contents stay as written
            {{u"<a href='?a=1&amp;b=2'>&amp;</a>"},
             {"Tag a [href=?a=1&amp;b=2] 0 23", "Start a [href=?a=1&amp;b=2] 0 23", "Text & 24 28",
              "Tag /a [] 28 32", "End /a 28 32", "Link ?a=1&amp;b=2  &amp; 28 32"}},
        },
        {.ReplaceSpecialChars = true});
    ExpectEvents({{{u"a&amp;b<x>"}, {"Text a&amp;b 1 7", "Tag x [] 7 10", "Start x [] 7 10"}}},
                 {.ReplaceSpecialChars = false});
}

TEST(HTMLScanner, SettingsAfterConstruction) {
    const TWebHTMLScan scan;
    // A new scanner replaces special characters by default, unlike TScanOptions, and has counted
    // no tokens before any parse.
    EXPECT_TRUE(scan.ReplaceSpecialChars());
    EXPECT_EQ(scan.TagCharCase(), TEditCharCase::ecNormal);
    EXPECT_EQ(scan.TokensCount(), 0);
    EXPECT_TRUE(scan.HTML().IsEmpty());
}

TEST(HTMLScanner, AnEmptyPageFiresOnlyTheNotifications) {
    TWebHTMLScan scan;
    TRecorder recorder;
    recorder.Connect(scan);
    // With no HTML set, Parse returns false, yet both notifications still fire and pass the
    // scanner itself as sender.
    EXPECT_FALSE(scan.Parse());
    EXPECT_EQ(recorder.Events, (std::vector<std::string>{"Before", "After"}));
    EXPECT_EQ(recorder.Sender, static_cast<const void*>(&scan));
    // one empty line is a page: its text is a line break
    scan.SetHTML({u""});
    EXPECT_TRUE(scan.Parse());
}

TEST(HTMLScanner, ParsingTwiceGivesTheSameEventsAndCount) {
    TWebHTMLScan scan;
    TRecorder recorder;
    recorder.Connect(scan);
    // A mixed page with lists, cells closed by later tags, a self-closing tag and trailing text,
    // so that many paths run twice.
    TStringList page{u"<html><head><title>Shop</title></head>",
                     u"<body><ul><li><a href='/p/1'>Porsche 911</a> 12,95 EUR<li>x</ul>",
                     u"<table><tr><td nowrap=nowrap>a<td>b</tr></table><br />tail"};
    scan.SetHTML(std::move(page));
    scan.Parse();
    const std::vector<std::string> first = recorder.Events;
    // Saved so the second parse can be checked to start its count from zero rather than add to the
    // first.
    const int count = scan.TokensCount();
    recorder.Events.clear();
    scan.Parse();
    EXPECT_EQ(recorder.Events, first);
    EXPECT_EQ(scan.TokensCount(), count);
}

TEST(HTMLScanner, TokensCountCountsTagsAndReportedRuns) {
    struct TCase {
        std::u16string_view Page;
        int Count;
    };
    // The counts are tags plus reported text runs. "<p>a  b</p>" has two tags and one run, giving
    // 3. "a<b>c<d>tail" has runs a and c and tags b and d, giving 4, because the tail is never
    // reported. "text only" has no tag and gives 0.
    const TCase cases[] = {
        {u"<p>a  b</p>", 3},        {u"<br />", 2}, {u"text only", 0}, {u"a<b>c<d>tail", 4},
        {u"<!DOCTYPE html><p>", 2},
    };
    for (const TCase& c : cases) {
        TWebHTMLScan scan;
        scan.SetHTML({std::u16string(c.Page)});
        scan.Parse();
        EXPECT_EQ(scan.TokensCount(), c.Count) << Show(c.Page);
    }
}

TEST(HTMLScanner, HandlersMaySetNoneOrShareOneMethod) {
    TWebHTMLScan scan;
    std::vector<std::string> seen;
    // One function object serves two handlers. Start tags therefore appear twice ("p", "p"), and
    // end tags appear once, from OnTagEvent only ("/p").
    const TWebOnTagEvent both = [&seen](auto name, auto&, int, int) { seen.push_back(Show(name)); };
    scan.OnTagEvent = both;
    scan.OnStartTagEvent = both;
    scan.SetHTML({u"<p>x</p><title>t</title>"});
    scan.Parse();
    EXPECT_EQ(seen, (std::vector<std::string>{"p", "p", "/p", "title", "title", "/title"}));
    // Assigning an empty TWebScanEvents to the base clears every handler at once, and a parse with
    // no handler set must still run.
    static_cast<TWebScanEvents&>(scan) = {};
    seen.clear();
    scan.Parse();
    EXPECT_TRUE(seen.empty());
}

TEST(HTMLScanner, AThrowingHandlerLeavesParseAndTheScannerReusable) {
    TWebHTMLScan scan;
    TRecorder recorder;
    recorder.Connect(scan);
    // The exception comes between "<br" and its "/>": the next page must not get a "/br".
    scan.OnStartTagEvent = [](std::u16string_view name, auto&, int, int) {
        if (name == u"br") {
            throw std::runtime_error("stop");
        }
    };
    scan.SetHTML({u"<p>a</p><br />b<i>"});
    EXPECT_THROW(scan.Parse(), std::runtime_error);
    EXPECT_EQ(recorder.Events.back(), "Tag br [] 8 12"); // no OnAfterParse
    // The four kept tokens are p, a, /p and br.
    EXPECT_EQ(scan.TokensCount(), 4);                    // what was kept so far

    recorder.Events.clear();
    // Clearing the throwing handler leaves the recorder's other handlers in place for the second
    // page.
    scan.OnStartTagEvent = nullptr;
    scan.SetHTML({u"x /><i>"});
    EXPECT_TRUE(scan.Parse());
    // Only "i" gives a Tag line. No "/br" from the interrupted page appears, and no Start line
    // appears because the start handler is now null.
    EXPECT_EQ(recorder.Events,
              (std::vector<std::string>{"Before", "Text x /> 1 4", "Tag i [] 4 7", "After"}));
}

TEST(HTMLScanner, SetHTMLCopiesOrMoves) {
    TWebHTMLScan scan;
    const TStringList lines{u"<p>", u"x"};
    scan.SetHTML(lines);
    // After the copy the caller's lines are unchanged and equal the scanner's HTML.
    EXPECT_EQ(scan.HTML(), lines);
    TStringList moved{u"<b>"};
    scan.SetHTML(std::move(moved));
    // After the move the scanner holds exactly the moved content.
    EXPECT_EQ(scan.HTML(), TStringList{u"<b>"});
}

// A body loaded straight into the scanner is the page its lines are: the same lines, and the
// same events at the same positions, also after a longer page was loaded before it.
TEST(HTMLScanner, LoadedBodyScansAsItsLines) {
    // The bodies mix CR LF, lone LF and lone CR line ends, non-ASCII bytes, and in the last body a
    // zero byte. The explicit length 18 (9 bytes before the zero byte, the zero byte itself, then
    // 8) keeps the zero byte and the rest of the text in the string.
    const std::string bodies[] = {
        "<p>a\r\n<td width=5 id='x\r\ny'>b</td>\n<a href=u>c</a>\r",
        "\xEF\xBB\xBF<b>Stra\xC3\x9F"
        "e</b>\n<i>\xD0\x9C</i>\r\n",
        "<b>Ma\xDF</b>\r\r<img src=s alt=\"t\">",
        std::string("<p>x</p>\n\0<p>y</p>", 18),
    };
    TWebHTMLScan loaded;
    TRecorder recorder;
    recorder.Connect(loaded);
    for (const std::string& body : bodies) {
        // Loading and parsing a longer page first means that any leftover buffer or position state
        // would show up in the next comparison.
        loaded.LoadHTML(std::string(3000, ' ') + "<br>\n");
        loaded.Parse();
        // BytesToLines gives the lines that the loaded body must equal.
        const TStringList lines = BytesToLines(body);
        recorder.Events.clear();
        loaded.LoadHTML(body);
        EXPECT_EQ(loaded.HTML(), lines) << body;
        loaded.Parse();
        // Expected events come from a separate scanner fed the lines, with the two notifications
        // added back because Scan strips them.
        std::vector<std::string> expected = Scan(lines);
        expected.insert(expected.begin(), "Before");
        expected.push_back("After");
        EXPECT_EQ(recorder.Events, expected) << body;
    }
}

} // namespace
} // namespace ortelan
