#include "app/cli/TerminalText.h"

#include "util/Utf16Text.h"

#include <iostream>
#include <unistd.h>

namespace ortelan::cli {

namespace {

constexpr char16_t ReplacementCharacter = u'\uFFFD';

} // namespace

std::u16string TerminalText(std::u16string_view text) {
    std::u16string shown(text);
    for (char16_t& c : shown) {
        if (c != u'\t' && IsControlCharacter(c)) {
            c = ReplacementCharacter;
        }
    }
    return shown;
}

std::string TerminalText(std::string_view utf8) {
    return ToUtf8(TerminalText(FromUtf8(utf8)));
}

bool IsTerminal(const std::ostream& out) {
    if (&out == &std::cout) {
        return isatty(STDOUT_FILENO) == 1;
    }
    if (&out == &std::cerr || &out == &std::clog) {
        return isatty(STDERR_FILENO) == 1;
    }
    return false;
}

} // namespace ortelan::cli
