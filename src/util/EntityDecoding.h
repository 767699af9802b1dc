#pragma once
// Character references in page text decoded by the table of named references and by number.
// Stateless; any thread may call them, and none fails.

#include <cstddef>
#include <string>
#include <string_view>

namespace ortelan {

// Named references of every row of the entity table, then decimal references ("&#" and digits,
// an optional ";"), each replaced by its character. The result equals that of replacing the
// first occurrence again and again from the start of the text, row by row and then for the
// decimal references, but is computed in one pass each, so a hostile page cannot stall it.
std::u16string DecodeHTMLEntities(std::u16string_view text);

// Only the named references of the first rowCount rows of the entity table, with the same
// restart-from-the-start result.
std::u16string ReplaceNamedEntities(std::u16string_view text, std::size_t rowCount);

} // namespace ortelan
