#pragma once
// How text is written into an address: percent-encoded in UTF-8 or in the ANSI code page, or
// with only its spaces encoded. Stateless; any thread may call them, and none fails.

#include <string>
#include <string_view>

namespace ortelan {

// The text's UTF-8 bytes, percent-encoded: bytes of "!*+-._~", digits and ASCII letters stay,
// every other byte becomes "%" and two upper-case hexadecimal digits (space is "%20").
std::u16string URLEncodeUTF8(std::u16string_view text);

// The same over the text's bytes in the ANSI code page ("?" for what it cannot hold).
std::u16string URLEncodeAnsi(std::u16string_view text);

// Every space becomes "%20"; nothing else changes.
std::u16string EncodeSpaces(std::u16string_view text);

} // namespace ortelan
