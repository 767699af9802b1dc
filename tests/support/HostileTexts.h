#pragma once
// Texts a hostile page can put in an offer, and what may reach a person of each: markup that
// rich-text widgets would draw, ampersands that menus take as shortcut marks, and control
// characters that drive a terminal. Every place page text is shown is tested with this table.

#include <string>
#include <string_view>
#include <vector>

namespace ortelan::test {

struct THostileText {
    const char* What;
    std::u16string Text;
    // As a terminal is given it: every control character but the tab is U+FFFD.
    std::u16string Terminal;
    // As a JSON string literal, quotes included.
    std::string Json;
};

inline const std::vector<THostileText>& HostileTexts() {
    using namespace std::string_literals;
    static const std::vector<THostileText> texts{
        {"image markup", u"Ferrari <img src=\"x\">", u"Ferrari <img src=\"x\">",
         R"("Ferrari <img src=\"x\">")"},
        {"bold markup", u"<b>bold</b>", u"<b>bold</b>", R"("<b>bold</b>")"},
        {"ampersand", u"Turbo & Targa", u"Turbo & Targa", R"("Turbo & Targa")"},
        {"double ampersand", u"&&", u"&&", R"("&&")"},
        {"ESC clearing the screen", u"Clear \x1b[2J screen", u"Clear \uFFFD[2J screen",
         R"("Clear \u001b[2J screen")"},
        {"OSC 52 setting the clipboard", u"Copy \x1b]52;c;aGk=\x07 done",
         u"Copy \uFFFD]52;c;aGk=\uFFFD done", R"("Copy \u001b]52;c;aGk=\u0007 done")"},
        {"C1 CSI", u"Red \u009b31m text", u"Red \uFFFD31m text", R"("Red \u009b31m text")"},
        {"NUL", u"Nul \0 byte"s, u"Nul \uFFFD byte", R"("Nul \u0000 byte")"},
        {"DEL", u"Del \x7f char", u"Del \uFFFD char", R"("Del \u007f char")"},
        {"tab", u"Tab\tkept", u"Tab\tkept", R"("Tab\tkept")"},
        {"line break", u"Two\nlines", u"Two\uFFFDlines", R"("Two\nlines")"},
    };
    return texts;
}

// True when UTF-8 output holds no C0 control (but line feeds and tabs, when allowed), no DEL
// and no C1 control (C2 80 to C2 9F): nothing a terminal would take as a command.
inline bool HoldsNoRawControl(std::string_view utf8, bool allowLineFeedAndTab) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (allowLineFeedAndTab && (c == '\n' || c == '\t')) {
            continue;
        }
        const bool c1 =
            c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) <= 0x9F;
        if (c < 0x20 || c == 0x7F || c1) {
            return false;
        }
    }
    return true;
}

} // namespace ortelan::test
