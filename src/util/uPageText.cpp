#include "util/uPageText.h"

#include "util/uCodePage.h"

#include <algorithm>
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

TStringList SplitLines(std::u16string_view text) {
    TStringList lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // A plain loop: find_first_of on UTF-16 searches the set once per character.
        std::size_t end = start;
        while (end < text.size() &&
               (text[end] > u'\r' || (text[end] != u'\r' && text[end] != u'\n'))) {
            ++end;
        }
        if (end == text.size()) {
            lines.Add(std::u16string(text.substr(start)));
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

TStringList BytesToLines(std::string_view body) {
    const std::u16string text = DecodeWithByteOrderMark(body);
    // std::find rather than find(): the character traits' search goes one unit at a time.
    const auto nul = std::find(text.begin(), text.end(), u'\0');
    const std::u16string_view beforeNul(text.data(), static_cast<std::size_t>(nul - text.begin()));
    return SplitLines(beforeNul);
}

} // namespace ortelan
