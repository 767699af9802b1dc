#pragma once
// Text from pages and servers on its way to a person's terminal. A terminal takes control
// characters as commands (ESC and U+009B start escape sequences that can clear the screen,
// retitle the window or, where OSC 52 is honoured, set the clipboard), so text shown to a
// person never carries them.

#include <ostream>
#include <string>
#include <string_view>

namespace ortelan::cli {

// C0 controls (U+0000 to U+001F), DEL (U+007F) and C1 controls (U+0080 to U+009F).
constexpr bool IsControlCharacter(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Every control character but the tab becomes U+FFFD, one unit for one unit, so a table's
// columns measured on the text before stay aligned. A line break inside a field is replaced
// too: one record stays one line.
std::u16string TerminalText(std::u16string_view text);
// The same for UTF-8 text (an error message); invalid UTF-8 becomes U+FFFD as well.
std::string TerminalText(std::string_view utf8);

// True when out is this process's standard output or standard error and that is a terminal.
bool IsTerminal(const std::ostream& out);

} // namespace ortelan::cli
