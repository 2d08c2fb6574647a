/*
 * Turns a flex grid into rows a person can read and pick from. readGrid keeps the columns with
 * positive width and the non-fixed rows that hold any non-blank text. numberedLines lays these out
 * as aligned, numbered lines under a header, and rowsAnswering maps a typed answer back to rows,
 * by number or by a matching cell. The numbers shown are 1-based positions in ReadableGrid::rows,
 * which is what rowsAnswering accepts.
 */
#include "platform/ui/grid_rows.h"

#include "platform/runtime/text.h"
#include "platform/ui/detail/utf8.h"
#include "platform/ui/flex_grid.h"

#include <algorithm>
#include <charconv>

namespace ui {

namespace {

// Control bytes and DEL become spaces so a tab or newline in a cell cannot break the line layout.
// Bytes from 0x80 up are kept, so UTF-8 sequences pass through whole.
std::string shownText(std::string_view text) {
    std::string shown(text);
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    }
    return shown;
}

// Widths are counted in decoded characters, not bytes, so a multi-byte character pads like one.
std::size_t characters(std::string_view text) { return detail::decodeUtf8(text).size(); }

}  // namespace

// The header always comes from row 0 and is blank when there are no fixed rows. A row with only
// blank cells is dropped, so positions in rows skip it while each ReadableRow keeps its grid row.
ReadableGrid readGrid(const MSFlexGrid& grid) {
    ReadableGrid readable;
    for (int col = 0; col < grid.cols(); ++col) {
        if (grid.colWidth(col) > 0) readable.columns.push_back(col);
    }
    for (int col : readable.columns) readable.header.push_back(grid.fixedRows() > 0 ? grid.textMatrix(0, col) : "");
    for (int row = grid.fixedRows(); row < grid.rows(); ++row) {
        ReadableRow line{row, {}};
        bool anyText = false;
        for (int col : readable.columns) {
            line.cells.push_back(grid.textMatrix(row, col));
            anyText = anyText || !runtime::trim(line.cells.back()).empty();
        }
        if (anyText) readable.rows.push_back(std::move(line));
    }
    return readable;
}

std::vector<std::string> numberedLines(const ReadableGrid& grid) {
    std::vector<std::vector<std::string>> table{grid.header};
    for (std::size_t i = 0; i < grid.rows.size(); ++i) table.push_back(grid.rows[i].cells);
    // The number column fits the largest number plus a dot and a space: with 12 rows it is 4 wide,
    // so "3." becomes "3.  ".
    const std::size_t numberWidth = std::to_string(grid.rows.size()).size() + 2;
    std::vector<std::size_t> widths(grid.columns.size(), 0);
    for (auto& cells : table) {
        for (std::size_t col = 0; col < cells.size(); ++col) {
            cells[col] = shownText(cells[col]);
            widths[col] = std::max(widths[col], characters(cells[col]));
        }
    }
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < table.size(); ++i) {
        std::string line = i == 0 ? "" : std::to_string(i) + ".";
        line.resize(numberWidth, ' ');
        for (std::size_t col = 0; col < table[i].size(); ++col) {
            line += table[i][col];
            // Every column but the last is padded to its widest cell plus two spaces; trailing
            // spaces are trimmed afterwards.
            if (col + 1 < table[i].size()) line += std::string(widths[col] - characters(table[i][col]) + 2, ' ');
        }
        lines.push_back(runtime::rtrim(line));
    }
    return lines;
}

std::string rowText(const ReadableRow& row) {
    std::string text;
    for (const auto& cell : row.cells) {
        const std::string shown = runtime::trim(shownText(cell));
        if (!shown.empty()) text += (text.empty() ? "" : "  ") + shown;
    }
    return text;
}

// An answer that parses wholly as a number picks by position, and one out of range, such as "0",
// gives no rows instead of falling back to text. "12abc" is not wholly a number, so it is matched
// as text against each trimmed cell, ignoring case.
std::vector<const ReadableRow*> rowsAnswering(const ReadableGrid& grid, std::string_view answer) {
    const std::string wanted = runtime::trim(answer);
    std::size_t number = 0;
    const auto [end, failed] = std::from_chars(wanted.data(), wanted.data() + wanted.size(), number);
    if (failed == std::errc() && end == wanted.data() + wanted.size()) {
        if (number >= 1 && number <= grid.rows.size()) return {&grid.rows[number - 1]};
        return {};
    }
    std::vector<const ReadableRow*> rows;
    for (const auto& row : grid.rows) {
        const bool reads = std::any_of(row.cells.begin(), row.cells.end(), [&](const std::string& cell) {
            return runtime::equalsNoCase(runtime::trim(cell), wanted);
        });
        if (reads) rows.push_back(&row);
    }
    return rows;
}

}  // namespace ui
