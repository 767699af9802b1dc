#pragma once
// Turns one HTML page into events: every run of text and every tag in document order, and for
// a fixed set of tag names the tag-specific events, some at once with a record read from the
// tag's attributes, some when the element ends, with the raw source between its tags.

#include "html/WebHTMLLex.h"
#include "html/WebScanEvents.h"
#include "util/PageText.h"
#include "util/StringList.h"

#include <string_view>
#include <utility>

namespace ortelan {

// The 29 event properties come from TWebScanEvents: `scan.OnTagEvent = ...`, and
// `static_cast<TWebScanEvents&>(scan) = {}` detaches them all. The notify events get the
// scanner's address as Sender.
class TWebHTMLScan : public TWebScanEvents {
public:
    TWebHTMLScan() = default;
    TWebHTMLScan(const TWebHTMLScan&) = delete;
    TWebHTMLScan& operator=(const TWebHTMLScan&) = delete;

    // The page, one entry per line. The scanner keeps it only as the one text it reads (the lines
    // joined, each followed by CR LF), and makes the lines from it on each call.
    TStringList HTML() const { return FPage.Lines(); }
    void SetHTML(const TStringList& lines);
    // Lines handed over are written into the text all the same, and freed with the argument.
    void SetHTML(TStringList&& lines) { SetHTML(std::as_const(lines)); }
    // The page as a response body, decoded as page loading decodes it (BytesToLines) straight
    // into the scanner's text: the way a loaded page costs the least.
    void LoadHTML(std::string_view body);

    // Decode the named character references of text runs ("&amp;" and the Latin-1 names up to
    // "ucirc"); true after construction. Positions still refer to the undecoded source.
    bool ReplaceSpecialChars() const { return FReplaceSpecialChars; }
    void SetReplaceSpecialChars(bool value) { FReplaceSpecialChars = value; }

    // How tag names are cased in OnTagEvent, OnStartTagEvent and OnEndTagEvent.
    TEditCharCase TagCharCase() const { return FTagCharCase; }
    void SetTagCharCase(TEditCharCase value) { FTagCharCase = value; }

    // Scans HTML and fires the events; returns whether the joined text was non-empty. A handler
    // may throw: the exception leaves Parse at once, OnAfterParse does not fire, and the scanner
    // can parse again.
    bool Parse();

    // The tokens the last Parse kept: its tags plus one per reported text run (counted so far,
    // when a handler ended it).
    int TokensCount() const { return FTokensCount; }

private:
    // The page. Its buffers are kept from page to page, so that the next page is written into
    // memory that is already mapped: a large page's text is megabytes, and touching fresh memory
    // for the first time costs more than writing the text does. That is all a scanner keeps of
    // its pages.
    TPageText FPage;
    bool FReplaceSpecialChars = true;
    TEditCharCase FTagCharCase = TEditCharCase::ecNormal;
    TWebHTMLLex FLex{false};
    int FTokensCount = 0;
};

} // namespace ortelan
