#pragma once
// Text re-read in another code page: a shop's page, read in the program's code page, gives the
// shop's own characters back, and a phrase is written as a shop with another single-byte code
// page expects it. Stateless; any thread may call them, and none fails.

#include <string>
#include <string_view>

namespace ortelan {

// The text's bytes in the ANSI code page, decoded as codePage: how a page read in the ANSI code
// page is turned back into the shop's own characters.
std::u16string RecodeFromAnsi(std::u16string_view text, int codePage);

// The text's bytes in codePage, decoded as the ANSI code page; only the part before the first
// line break survives. Prepares a phrase for a shop that expects another single-byte code page.
std::u16string RecodeToAnsi(std::u16string_view text, int codePage);

} // namespace ortelan
