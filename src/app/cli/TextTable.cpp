#include "app/cli/TextTable.h"

#include "app/cli/TerminalText.h"
#include "util/Utf16Text.h"

#include <algorithm>

namespace ortelan::cli {

namespace {

void PrintRow(std::ostream& out, const TTextRow& row, const std::vector<std::size_t>& widths) {
    for (std::size_t c = 0; c < row.size(); ++c) {
        out << ToUtf8(TerminalText(row[c]));
        if (c + 1 < row.size()) {
            out << std::string(widths[c] - row[c].size() + 2, ' ');
        }
    }
    out << '\n';
}

} // namespace

void PrintTextTable(std::ostream& out, const TTextRow& header, const std::vector<TTextRow>& rows) {
    // Widths count UTF-16 units; TerminalText replaces a unit by a unit, so they still hold.
    std::vector<std::size_t> widths(header.size(), 0);
    const auto measure = [&widths](const TTextRow& row) {
        for (std::size_t c = 0; c + 1 < row.size() && c < widths.size(); ++c) {
            widths[c] = std::max(widths[c], row[c].size());
        }
    };
    measure(header);
    std::for_each(rows.begin(), rows.end(), measure);
    PrintRow(out, header, widths);
    for (const TTextRow& row : rows) {
        PrintRow(out, row, widths);
    }
}

} // namespace ortelan::cli
