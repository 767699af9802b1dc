#pragma once
// A table for a person to read on a terminal: columns aligned on the widest cell, two spaces
// between them, the last column not padded. Every cell goes through TerminalText, so no text of a
// page reaches the terminal with its control characters.

#include <ostream>
#include <string>
#include <vector>

namespace ortelan::cli {

using TTextRow = std::vector<std::u16string>;

void PrintTextTable(std::ostream& out, const TTextRow& header, const std::vector<TTextRow>& rows);

} // namespace ortelan::cli
