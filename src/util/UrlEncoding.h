#pragma once
// URL encodings, code-page re-reading and HTML character-reference decoding. Stateless; any
// thread may call them, and none fails.

#include <cstddef>
#include <string>
#include <string_view>

namespace ortelan {

// The text's UTF-8 bytes, percent-encoded: bytes of "!*+-._~", digits and ASCII letters stay,
// every other byte becomes "%" and two upper-case hexadecimal digits (space is "%20").
std::u16string URLEncodeUTF8(std::u16string_view text);

// The same over the text's bytes in the ANSI code page ("?" for what it cannot hold).
std::u16string URLEncodeAnsi(std::u16string_view text);

// The text's bytes in the ANSI code page, decoded as codePage: how a page read in the ANSI code
// page is turned back into the shop's own characters.
std::u16string RecodeFromAnsi(std::u16string_view text, int codePage);

// The text's bytes in codePage, decoded as the ANSI code page; only the part before the first
// line break survives. Prepares a phrase for a shop that expects another single-byte code page.
std::u16string RecodeToAnsi(std::u16string_view text, int codePage);

// Every space becomes "%20"; nothing else changes.
std::u16string EncodeSpaces(std::u16string_view text);

// Named references of every row of the entity table, then decimal references ("&#" and digits,
// an optional ";"), each replaced by its character. The result equals that of replacing the
// first occurrence again and again from the start of the text, row by row and then for the
// decimal references, but is computed in one pass each, so a hostile page cannot stall it.
std::u16string DecodeHTMLEntities(std::u16string_view text);

// Only the named references of the first rowCount rows of the entity table, with the same
// restart-from-the-start result.
std::u16string ReplaceNamedEntities(std::u16string_view text, std::size_t rowCount);

} // namespace ortelan
