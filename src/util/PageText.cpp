#include "util/PageText.h"

#include "util/CodePage.h"

#include <array>
#include <cstdint>
#include <cstring>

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

namespace {

// The first CR, LF or NUL byte at or after from, or bytes.size(). Eight bytes at a time: a
// word holds one of them only if it holds a byte below 0x0E, and page lines are long.
std::size_t FindLineEnd(std::string_view bytes, std::size_t from) {
    constexpr std::uint64_t Ones = 0x0101010101010101ULL;
    constexpr std::uint64_t HighBits = 0x8080808080808080ULL;
    std::size_t at = from;
    for (; bytes.size() - at >= 8; at += 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, bytes.data() + at, 8);
        if (((eight - Ones * 0x0E) & ~eight & HighBits) != 0) {
            break;
        }
    }
    for (; at < bytes.size(); ++at) {
        const char c = bytes[at];
        if (c == '\r' || c == '\n' || c == '\0') {
            break;
        }
    }
    return at;
}

// UTF-8 lines decoded one by one straight from the bytes, so that the page never exists as one
// UTF-16 text besides its lines: for a large page that text is fresh memory, and touching it
// costs more than the decoding. CR, LF and NUL never occur inside a multi-byte sequence, so
// cutting the bytes first gives the lines that cutting the decoded text gives. False when a
// line is ill-formed: the whole page then takes DecodeBytes' replacement rules.
bool SplitWellFormedUtf8(std::string_view bytes, TStringList& lines) {
    std::u16string line;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = FindLineEnd(bytes, start);
        if (!DecodeWellFormedUtf8(bytes.substr(start, end - start), line)) {
            return false;
        }
        const bool atEnd = end == bytes.size() || bytes[end] == '\0';
        if (atEnd) {
            if (end > start) {
                lines.Add(line);
            }
            return true;
        }
        lines.Add(line);
        start = end + 1;
        if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') {
            ++start;
        }
    }
    return true;
}

} // namespace

TStringList BytesToLines(std::string_view body) {
    constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
    if (body.starts_with(Utf8Mark)) {
        TStringList lines;
        if (SplitWellFormedUtf8(body.substr(Utf8Mark.size()), lines)) {
            return lines;
        }
    }
    return SplitLinesUntil(DecodeWithByteOrderMark(body), true);
}

} // namespace ortelan
