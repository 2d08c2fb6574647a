#pragma once
// A grid as a person reads it off the screen: the columns wide enough to see, the header, and the
// data rows that show any text, numbered from 1 as a list to pick from.

#include <string>
#include <string_view>
#include <vector>

namespace ui {

class MSFlexGrid;

struct ReadableRow {
    int row;                          // in the grid
    std::vector<std::string> cells;   // of the shown columns
};

struct ReadableGrid {
    std::vector<int> columns;         // the shown ones, left to right
    std::vector<std::string> header;  // the first fixed row's texts of the shown columns
    std::vector<ReadableRow> rows;
};

ReadableGrid readGrid(const MSFlexGrid& grid);

// The header and the rows as aligned lines, the rows numbered "1." on; control characters show
// as blanks.
std::vector<std::string> numberedLines(const ReadableGrid& grid);

// One row on one line: its cells that hold text, two blanks apart, control characters as blanks.
std::string rowText(const ReadableRow& row);

// The rows a person means by `answer`: its number, or a text that one of its cells reads (any case).
std::vector<const ReadableRow*> rowsAnswering(const ReadableGrid& grid, std::string_view answer);

}  // namespace ui
