#include "util/UrlEncoding.h"

#include "util/CodePage.h"

namespace ortelan {

namespace {

bool IsURLKeptByte(unsigned char b) {
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '!' ||
           b == '*' || b == '+' || b == '-' || b == '.' || b == '_' || b == '~';
}

std::u16string PercentEncode(std::string_view bytes) {
    static constexpr std::u16string_view HexDigits = u"0123456789ABCDEF";
    std::u16string result;
    result.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (IsURLKeptByte(b)) {
            result.push_back(b);
            continue;
        }
        result.push_back(u'%');
        result.push_back(HexDigits[b >> 4]);
        result.push_back(HexDigits[b & 0x0F]);
    }
    return result;
}

} // namespace

std::u16string URLEncodeUTF8(std::u16string_view text) {
    return PercentEncode(EncodeText(text, cpUTF8));
}

std::u16string URLEncodeAnsi(std::u16string_view text) {
    return PercentEncode(EncodeText(text, cpAnsi));
}

std::u16string EncodeSpaces(std::u16string_view text) {
    std::u16string result;
    result.reserve(text.size());
    for (const char16_t c : text) {
        if (c == u' ') {
            result += u"%20";
        } else {
            result.push_back(c);
        }
    }
    return result;
}

} // namespace ortelan
