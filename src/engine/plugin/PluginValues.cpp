#include "engine/plugin/PluginValues.h"

#include <stdexcept>

namespace ortelan {

void TPluginValues::SetValue(int ARow, int ACol, std::u16string_view AText) {
    if (ARow < 0 || ACol < 0) {
        throw std::out_of_range("List index out of bounds (" +
                                std::to_string(ARow < 0 ? ARow : ACol) + ")");
    }
    const auto row = static_cast<std::size_t>(ARow);
    const auto col = static_cast<std::size_t>(ACol);
    if (FRows.size() <= row) {
        FRows.resize(row + 1);
    }
    std::vector<std::u16string>& cells = FRows[row];
    if (cells.size() <= col) {
        cells.resize(col + 1);
    }
    cells[col] = AText;
}

std::u16string TPluginValues::GetValue(int ARow, int ACol) const {
    if (ARow < 0 || ACol < 0 || static_cast<std::size_t>(ARow) >= FRows.size()) {
        return {};
    }
    const std::vector<std::u16string>& cells = FRows[static_cast<std::size_t>(ARow)];
    if (static_cast<std::size_t>(ACol) >= cells.size()) {
        return {};
    }
    return cells[static_cast<std::size_t>(ACol)];
}

} // namespace ortelan
