#include "util/Recoding.h"

#include "util/CodePage.h"
#include "util/PageText.h"

namespace ortelan {

std::u16string RecodeFromAnsi(std::u16string_view text, int codePage) {
    return DecodeBytes(EncodeText(text, cpAnsi), codePage);
}

std::u16string RecodeToAnsi(std::u16string_view text, int codePage) {
    std::u16string withBreak(text);
    withBreak += u"\r\n";
    std::string bytes;
    if (codePage == cpUTF8) {
        bytes = "\xEF\xBB\xBF";
    } else if (codePage == cpUTF16LE) {
        bytes = "\xFF\xFE";
    } else if (codePage == cpUTF16BE) {
        bytes = "\xFE\xFF";
    }
    bytes += EncodeText(withBreak, codePage);
    const TStringList lines = SplitLines(DecodeWithByteOrderMark(bytes));
    return lines.IsEmpty() ? std::u16string() : lines[0];
}

} // namespace ortelan
