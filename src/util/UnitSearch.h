#pragma once
// Finding the next of a few UTF-16 units in a text, eight units at a time.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace ortelan {

// Eight UTF-16 units in one vector register, as SSE2 and NEON hold them.
using TEightUnits = std::uint16_t __attribute__((vector_size(16)));
// What comparing eight units gives: each lane all ones where the comparison holds, else zeros.
using TEightMarks = std::int16_t __attribute__((vector_size(16)));

inline TEightUnits EightOf(char16_t unit) {
    return TEightUnits{unit, unit, unit, unit, unit, unit, unit, unit};
}

// How many of eight units come before the first one marked; 8 when none is.
inline std::size_t FirstMarkedUnit(TEightMarks marked) {
    std::array<std::uint64_t, 2> halves{};
    std::memcpy(halves.data(), &marked, sizeof marked);
    if (halves[0] != 0) {
        return static_cast<std::size_t>(std::countr_zero(halves[0])) / 16;
    }
    if (halves[1] != 0) {
        return 4 + static_cast<std::size_t>(std::countr_zero(halves[1])) / 16;
    }
    return 8;
}

// The first unit at or after pos that is one of units, or text.size(). Eight units are tested
// at a time: the loops that look for the end of a value or of a run of text, or for a "&" in it,
// mostly pass units that are none of the few they look for.
template <std::size_t N>
std::size_t FindAnyOf(std::u16string_view text, std::size_t pos,
                      const std::array<char16_t, N>& units) {
    for (; text.size() - pos >= 8; pos += 8) {
        TEightUnits eight;
        std::memcpy(&eight, text.data() + pos, sizeof eight);
        TEightMarks marked{};
        for (const char16_t unit : units) {
            marked |= eight == EightOf(unit);
        }
        const std::size_t first = FirstMarkedUnit(marked);
        if (first < 8) {
            return pos + first;
        }
    }
    for (; pos < text.size(); ++pos) {
        for (const char16_t unit : units) {
            if (text[pos] == unit) {
                return pos;
            }
        }
    }
    return pos;
}

} // namespace ortelan
