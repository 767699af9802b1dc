#pragma once
// How a response body becomes the text lines the page parsers read, and the one text the
// scanner reads them as.

#include "util/StringList.h"

#include <string>
#include <string_view>
#include <vector>

namespace ortelan {

// A byte-order mark selects UTF-8 or UTF-16 and is dropped; any other bytes are read one by
// one in cpAnsi, whatever charset the page declares.
std::u16string DecodeWithByteOrderMark(std::string_view bytes);

// Lines end at CR LF, CR or LF; a final line break starts no further line, so "a\r\n" is one
// line and "a\r\n\r\n" two; an empty text gives no lines.
TStringList SplitLines(std::u16string_view text);

// A response body as lines: decoded as above, ended at the first NUL, then split.
TStringList BytesToLines(std::string_view body);

// A page's lines as one text, each line followed by CR LF (as TStringList::Text joins them),
// together with where each line ends, so that the lines themselves can be had again. This is
// the form the scanner reads; a body decoded straight into it never exists as a line list.
//
// Assigning keeps the buffers: a reader that goes through page after page writes into memory it
// has touched before, which for a large page costs less than fresh memory does.
class TPageText {
public:
    // The lines BytesToLines(body) gives, decoded straight into the text.
    void AssignBytes(std::string_view body);
    void AssignLines(const TStringList& lines);
    // Empty, its buffers kept.
    void Clear();

    std::u16string_view Text() const { return FText; }
    std::size_t LineCount() const { return FLineEnds.size(); }
    TStringList Lines() const;

private:
    void AssignDecoded(std::u16string_view text);

    std::u16string FText;
    // Where each line's CR LF stands in FText.
    std::vector<std::size_t> FLineEnds;
};

} // namespace ortelan
