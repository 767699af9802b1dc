// Fuzz target for character-reference decoding: the input is a response body, turned into
// lines the way page loading does, and each line is decoded as the page parsers decode cell
// texts and as the scanner decodes its text runs. Short lines are also decoded by the
// restart-from-the-start reference, whose result the one-pass decoder must equal. The body is
// also read as UTF-8, which must give exactly what iconv gives (well-formed input is decoded
// without it), and its lines must be those of the text up to its first NUL, which the scanner's
// text of the page must hold joined.

#include "util/CodePage.h"
#include "util/EntityDecoding.h"
#include "util/EntityTable.h"
#include "util/NaiveEntityDecoding.h"
#include "util/PageText.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// The reference is quadratic; beyond this many units it would only slow the fuzzer down.
constexpr std::size_t ReferenceLimit = 512;

void Check(const std::u16string& actual, const std::u16string& expected, const char* what) {
    if (actual != expected) {
        std::fprintf(stderr, "%s differs from the reference decoding\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ortelan;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    TIconv iconv("UTF-16LE", "UTF-8");
    const std::string utf16 = iconv.Convert(body, 1, "\xFD\xFF");
    if (DecodeBytes(body, cpUTF8) !=
        std::u16string(reinterpret_cast<const char16_t*>(utf16.data()), utf16.size() / 2)) {
        std::fprintf(stderr, "UTF-8 decoding differs from iconv's\n");
        std::abort();
    }
    // Page loading splits while it looks for the NUL that ends the text: the same lines as
    // cutting at the NUL first.
    const std::u16string text = DecodeWithByteOrderMark(body);
    const TStringList lines = BytesToLines(body);
    if (lines != SplitLines(std::u16string_view(text).substr(0, text.find(u'\0')))) {
        std::fprintf(stderr, "BytesToLines differs from splitting the text before its NUL\n");
        std::abort();
    }
    TPageText page;
    page.AssignBytes(body);
    if (page.Text() != lines.Text() ||
        page.LineCount() != static_cast<std::size_t>(lines.Count())) {
        std::fprintf(stderr, "the page's text is not its lines joined\n");
        std::abort();
    }
    for (const std::u16string& line : lines) {
        const std::u16string all = DecodeHTMLEntities(line);
        const std::u16string named = ReplaceNamedEntities(line, ScannerEntityRowCount);
        if (all.size() > line.size() || named.size() > line.size()) {
            std::fprintf(stderr, "decoding made the text longer\n");
            std::abort();
        }
        if (line.find(u'&') == std::u16string::npos) {
            // Nothing to decode; the reference would only spend a hundred searches on it.
            Check(all, line, "DecodeHTMLEntities");
            Check(named, line, "ReplaceNamedEntities");
            continue;
        }
        if (line.size() <= ReferenceLimit) {
            Check(all, test::NaiveDecode(line, EntityRowCount, true), "DecodeHTMLEntities");
            Check(named, test::NaiveDecode(line, ScannerEntityRowCount, false),
                  "ReplaceNamedEntities");
        }
    }
    return 0;
}
