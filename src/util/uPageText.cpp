#include "util/uPageText.h"

#include "util/uCodePage.h"

#include <array>

namespace ortelan {

namespace {

struct TByteOrderMark {
    std::string_view Bytes;
    int CodePage;
};

constexpr std::array<TByteOrderMark, 3> ByteOrderMarks{{
    {"\xFF\xFE", cpUTF16LE},
    {"\xFE\xFF", cpUTF16BE},
    {"\xEF\xBB\xBF", cpUTF8},
}};

} // namespace

std::u16string DecodeWithByteOrderMark(std::string_view bytes) {
    for (const TByteOrderMark& mark : ByteOrderMarks) {
        if (bytes.starts_with(mark.Bytes)) {
            return DecodeBytes(bytes.substr(mark.Bytes.size()), mark.CodePage);
        }
    }
    return DecodeBytes(bytes, cpAnsi);
}

namespace {

// Splits text into lines; with endAtNul, the text ends at its first NUL. One pass over the text
// does both, since a page can be tens of megabytes.
TStringList SplitLinesUntil(std::u16string_view text, bool endAtNul) {
    TStringList lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // A plain loop: find_first_of on UTF-16 searches the set once per character. Only
        // characters up to CR need a closer look.
        std::size_t end = start;
        while (end < text.size() &&
               (text[end] > u'\r' ||
                (text[end] != u'\r' && text[end] != u'\n' && (text[end] != u'\0' || !endAtNul)))) {
            ++end;
        }
        const bool atEnd = end == text.size() || (endAtNul && text[end] == u'\0');
        if (atEnd) {
            if (end > start) {
                lines.Add(std::u16string(text.substr(start, end - start)));
            }
            break;
        }
        lines.Add(std::u16string(text.substr(start, end - start)));
        start = end + 1;
        if (text[end] == u'\r' && start < text.size() && text[start] == u'\n') {
            ++start;
        }
    }
    return lines;
}

} // namespace

TStringList SplitLines(std::u16string_view text) {
    return SplitLinesUntil(text, false);
}

TStringList BytesToLines(std::string_view body) {
    return SplitLinesUntil(DecodeWithByteOrderMark(body), true);
}

} // namespace ortelan
