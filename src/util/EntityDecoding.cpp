#include "util/EntityDecoding.h"

#include "util/EntityTable.h"
#include "util/UnitSearch.h"
#include "util/Utf16Text.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

namespace ortelan {

namespace {

constexpr std::size_t AmpRow = 2; // "amp", the only row whose character can start a reference

// Named references, left to right. Matches of different rows never overlap, and no replacement
// can complete a name, so the row-by-row restarting replacement only differs from a single scan
// where an "&" made by "&amp;" meets a name: that "&" is found again by "amp" and the rows after
// it, never by the two rows before it, which had already run. Such an "&" is scanned once more,
// with that restriction, in place of the ";" it was made from.
std::u16string ReplaceNamed(std::u16string_view text, std::size_t rowCount) {
    const std::size_t longest = LongestEntityName();
    std::u16string out;
    out.reserve(text.size());
    // The ";" of an "&amp;" that was replaced reads as the "&" it became.
    std::size_t madeByAmp = std::u16string::npos;
    std::size_t r = 0;
    while (r < text.size()) {
        const bool isMadeAmp = r == madeByAmp;
        const char16_t c = isMadeAmp ? u'&' : text[r];
        if (c != u'&') {
            // Text between references is copied a run at a time.
            constexpr std::array<char16_t, 1> Ampersand{u'&'};
            const std::size_t next = FindAnyOf(text, r, Ampersand);
            out.append(text.substr(r, next - r));
            r = next;
            continue;
        }
        const std::size_t nameStart = r + 1;
        const std::size_t semicolon = text.substr(nameStart, longest + 1).find(u';');
        if (semicolon != std::u16string_view::npos) {
            const std::size_t row = FindEntityRow(text.substr(nameStart, semicolon));
            const std::size_t firstRow = isMadeAmp ? AmpRow : 0;
            if (row < rowCount && row >= firstRow) {
                const std::size_t end = nameStart + semicolon + 1;
                const char16_t replacement = EntityTable()[row].Replacement;
                if (replacement == u'&') {
                    madeByAmp = end - 1;
                    r = end - 1;
                    continue;
                }
                out.push_back(replacement);
                r = end;
                continue;
            }
        }
        out.push_back(u'&');
        ++r;
    }
    return out;
}

constexpr std::int64_t LargestReference = INT32_MAX;

// Decimal references, left to right. Everything before the read position is free of "&#", so a
// replacement can only start a new reference with its own character: an "&" followed by "#", or
// a "#" behind an "&" already written. Such characters are written back into the input and
// scanned again, which finds exactly the first occurrence the restarting replacement would.
std::u16string ReplaceNumeric(std::u16string text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t r = 0;
    while (r < text.size()) {
        const char16_t c = text[r];
        if (c != u'&' || r + 1 >= text.size() || text[r + 1] != u'#') {
            out.push_back(c);
            ++r;
            continue;
        }
        std::size_t end = r + 2;
        std::int64_t value = 0;
        bool tooLarge = false;
        while (end < text.size() && IsAsciiDigit(text[end])) {
            value = value * 10 + (text[end] - u'0');
            if (value > LargestReference) {
                tooLarge = true;
                value = LargestReference + 1;
            }
            ++end;
        }
        const bool noDigits = end == r + 2;
        if (end < text.size() && text[end] == u';') {
            ++end;
        }
        const char16_t unit = (noDigits || tooLarge) ? u' ' : static_cast<char16_t>(value % 65536);
        if (unit == u'#' && !out.empty() && out.back() == u'&') {
            out.pop_back();
            text[end - 2] = u'&';
            text[end - 1] = u'#';
            r = end - 2;
            continue;
        }
        if (unit == u'&') {
            text[end - 1] = u'&';
            r = end - 1;
            continue;
        }
        out.push_back(unit);
        r = end;
    }
    return out;
}

} // namespace

std::u16string ReplaceNamedEntities(std::u16string_view text, std::size_t rowCount) {
    if (text.find(u'&') == std::u16string_view::npos) {
        return std::u16string(text);
    }
    return ReplaceNamed(text, std::min(rowCount, EntityRowCount));
}

std::u16string DecodeHTMLEntities(std::u16string_view text) {
    if (text.find(u'&') == std::u16string_view::npos) {
        return std::u16string(text);
    }
    return ReplaceNumeric(ReplaceNamed(text, EntityRowCount));
}

} // namespace ortelan
