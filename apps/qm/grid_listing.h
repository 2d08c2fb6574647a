#pragma once
// What a list grid shows, for people and for programs: a stretch of its rows under a header row,
// as a table cut to the terminal's width or as JSON objects with every column, the grid's hidden
// identifier column included as "ID".

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class MSFlexGrid;
}

namespace qm {

struct GridTable {
    std::vector<std::string> headers;             // the named columns, from column 1
    std::vector<int> columns;                     // their columns in the grid
    std::vector<std::vector<std::string>> rows;   // their cells
    std::vector<std::string> ids;                 // column 0 of each row
};

GridTable gridTable(const ui::MSFlexGrid& grid, int headerRow, int firstRow, int count);

// The table with the column of that header giving way on a narrow terminal.
void printTable(std::ostream& out, const GridTable& table, std::string_view shrinking);

// Column 0 under `idKey`: the opportunity lists keep the notes there.
nlohmann::ordered_json jsonRows(const GridTable& table, const char* idKey = "ID");

}  // namespace qm
