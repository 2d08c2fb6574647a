/*
 * Reads a stretch of a flex grid into a GridTable, and then prints it as a width-fitted table or
 * turns it into JSON objects. gridTable keeps only the columns from 1 on that have a non-blank
 * header, and collects each row's cells and its column-0 identifier in parallel vectors.
 * printTable puts multi-line cells onto one line and can let one named column give way. jsonRows
 * puts the identifier first in each object, followed by the named columns.
 */
#include "apps/qm/grid_listing.h"

#include "apps/qm/listing/line_width.h"
#include "apps/qm/listing/text_table.h"
#include "apps/qm/printable/printable.h"

#include "platform/runtime/text.h"
#include "platform/ui/flex_grid.h"

namespace qm {

GridTable gridTable(const ui::MSFlexGrid& grid, int headerRow, int firstRow, int count) {
    GridTable table;
    for (int col = 1; col < grid.cols(); ++col) {
        const std::string header = runtime::trim(grid.textMatrix(headerRow, col));
        // Columns whose header is blank after trimming are left out, and the cells under them are
        // skipped too.
        if (header.empty()) continue;
        table.headers.push_back(header);
        table.columns.push_back(col);
    }
    // Rows stop at the grid's end: asking for 50 rows from row 1 of a 20-row grid gives rows 1 to
    // 19. Headers are trimmed but cells are not.
    for (int row = firstRow; row < firstRow + count && row < grid.rows(); ++row) {
        std::vector<std::string> cells;
        for (int col : table.columns) cells.push_back(grid.textMatrix(row, col));
        table.rows.push_back(std::move(cells));
        table.ids.push_back(grid.textMatrix(row, 0));
    }
    return table;
}

void printTable(std::ostream& out, const GridTable& table, std::string_view shrinking) {
    std::vector<TableColumn> columns;
    for (const auto& header : table.headers) {
        // The column gives way only when its header equals `shrinking` exactly.
        columns.push_back({.header = header, .align = Align::Left, .widest = 0, .shrinks = header == shrinking});
    }
    std::vector<std::vector<std::string>> rows;
    for (const auto& row : table.rows) {
        std::vector<std::string> cells;
        // A summary of several lines stays on its row.
        for (const auto& cell : row) cells.push_back(printable(runtime::replaceAll(runtime::replaceAll(cell, "\r\n", " "), "\n", " ")));
        rows.push_back(std::move(cells));
    }
    for (const auto& line : tableLines(columns, rows, lineWidth())) out << line << "\n";
}

nlohmann::ordered_json jsonRows(const GridTable& table, const char* idKey) {
    auto list = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        nlohmann::ordered_json entry;
        // The identifier is written first, and ordered_json keeps it ahead of the headers.
        entry[idKey] = table.ids[i];
        for (std::size_t col = 0; col < table.headers.size(); ++col) entry[table.headers[col]] = table.rows[i][col];
        list.push_back(std::move(entry));
    }
    return list;
}

}  // namespace qm
