#pragma once
// Rows as a table a person reads on a terminal: a header line, columns two blanks apart, widths
// counted in the columns the characters take (display_width.h). A cell wider than its column ends in "…", so one long subject or name
// cannot push the rest of its line out of sight.

#include <cstddef>
#include <string>
#include <vector>

namespace qm {

enum class Align { Left, Right };

struct TableColumn {
    std::string header;
    Align align = Align::Left;
    // 0: as wide as its widest cell; else wider cells are cut to this.
    std::size_t widest = 0;
    // The column that gives way when the table is wider than the line (at most one should).
    bool shrinks = false;
};

// The header line and one line per row; no line ends in blanks. A lineWidth of 0 sets no limit;
// the shrinking column keeps at least its header's width and ten characters.
std::vector<std::string> tableLines(const std::vector<TableColumn>& columns,
                                    const std::vector<std::vector<std::string>>& rows, std::size_t lineWidth = 0);

}  // namespace qm
