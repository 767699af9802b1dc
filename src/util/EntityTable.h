#pragma once
// The HTML character references the program decodes by name, with their replacements.

#include <array>
#include <cstddef>
#include <string_view>

namespace ortelan {

struct TEntityRow {
    std::u16string_view Name;
    char16_t Replacement;
};

inline constexpr std::size_t EntityRowCount = 100;

// The text decoder uses every row; the scanner's own replacement only the first ones, up to
// "ucirc".
inline constexpr std::size_t ScannerEntityRowCount = 96;

// Rows 1-5 are "nbsp" (a plain space), "quot", "amp", "lt" and "gt". Rows 6-100 are the
// HTML 4.01 Latin-1 names for code points 161 to 255, each replaced by the character that the
// code point's value, read as one byte, denotes in the ANSI code page: that is how a raw byte of
// a Latin-1 page arrives too, so a reference and the byte it stands for read alike.
const std::array<TEntityRow, EntityRowCount>& EntityTable();

// The row of the entity named AName (whole name, letter case as written), or EntityRowCount when
// there is none. A few steps on any page: the names are looked up in a sorted index.
std::size_t FindEntityRow(std::u16string_view AName);

// The length of the table's longest name: no reference is longer.
std::size_t LongestEntityName();

} // namespace ortelan
