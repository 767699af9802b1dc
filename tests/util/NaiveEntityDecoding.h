#pragma once
// The reference decoder that the entity tests and the entity fuzz target compare the one-pass
// decoder with.

#include "util/EntityTable.h"

#include <string>

namespace ortelan::test {

// The decoding exactly as it is defined: replace the first occurrence and start again from the
// beginning, row by row, then for decimal references. Quadratic, so only for short texts.
inline std::u16string NaiveDecode(std::u16string text, std::size_t rowCount, bool numeric) {
    for (std::size_t row = 0; row < rowCount; ++row) {
        // Appended rather than u"&" + name + u";": at -O3 GCC 12 takes that concatenation for
        // an overlapping copy (-Wrestrict, a false positive).
        std::u16string reference;
        reference.reserve(EntityTable()[row].Name.size() + 2);
        reference.append(u"&").append(EntityTable()[row].Name).append(u";");
        for (std::size_t at = text.find(reference); at != std::u16string::npos;
             at = text.find(reference)) {
            text.replace(at, reference.size(), 1, EntityTable()[row].Replacement);
        }
    }
    if (!numeric) {
        return text;
    }
    for (std::size_t at = text.find(u"&#"); at != std::u16string::npos; at = text.find(u"&#")) {
        std::size_t end = at + 2;
        long long value = 0;
        bool tooLarge = false;
        while (end < text.size() && text[end] >= u'0' && text[end] <= u'9') {
            value = value * 10 + (text[end] - u'0');
            if (value > 2147483647LL) {
                tooLarge = true;
                value = 2147483648LL;
            }
            ++end;
        }
        const bool noDigits = end == at + 2;
        if (end < text.size() && text[end] == u';') {
            ++end;
        }
        const char16_t unit = (noDigits || tooLarge) ? u' ' : static_cast<char16_t>(value % 65536);
        text.replace(at, end - at, 1, unit);
    }
    return text;
}

} // namespace ortelan::test
