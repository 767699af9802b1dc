#pragma once
// The value table a plugin fills during one content pass.

#include <string>
#include <string_view>
#include <vector>

namespace ortelan {

// The value table of one content pass: row r is offer r of the page, cell c the value of the
// plugin's column c. Rows may differ in length; the table only grows until Clear.
class TPluginValues {
public:
    void Clear() { FRows.clear(); }
    int RowCount() const { return static_cast<int>(FRows.size()); }
    // Grows the table as needed; a negative index throws std::out_of_range.
    void SetValue(int ARow, int ACol, std::u16string_view AText);
    // An empty text where the row or the cell does not exist; never grows the table.
    std::u16string GetValue(int ARow, int ACol) const;

private:
    std::vector<std::vector<std::u16string>> FRows;
};

} // namespace ortelan
