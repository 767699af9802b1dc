#pragma once
// How a response body becomes the text lines the page parsers read.

#include "util/StringList.h"

#include <string>
#include <string_view>

namespace ortelan {

// A byte-order mark selects UTF-8 or UTF-16 and is dropped; any other bytes are read one by
// one in cpAnsi, whatever charset the page declares.
std::u16string DecodeWithByteOrderMark(std::string_view bytes);

// Lines end at CR LF, CR or LF; a final line break starts no further line, so "a\r\n" is one
// line and "a\r\n\r\n" two; an empty text gives no lines.
TStringList SplitLines(std::u16string_view text);

// A response body as lines: decoded as above, ended at the first NUL, then split.
TStringList BytesToLines(std::string_view body);

} // namespace ortelan
