/*
 * Lays out rows as aligned text lines in two passes. The first pass finds a width for each column
 * from its header and cells, caps it by the column's own limit and, when the line is too narrow,
 * narrows the first column marked to shrink. The second pass cuts every cell to its width, pads it
 * by its alignment and joins the cells with two-blank gaps. Widths come from displayWidth, so
 * padding counts terminal columns rather than bytes.
 */
#include "apps/qm/listing/text_table.h"

#include "apps/qm/listing/display_width.h"

#include <algorithm>

namespace qm {

namespace {

constexpr std::size_t Gap = 2;
// Floor for a shrinking column, unless its widest cell is narrower still.
constexpr std::size_t NarrowestShrunk = 10;

std::string padded(const std::string& cell, std::size_t width, Align align) {
    const std::size_t columns = displayWidth(cell);
    // A cell already at or past the width is returned unchanged; callers cut it first.
    if (columns >= width) return cell;
    const std::string fill(width - columns, ' ');
    return align == Align::Right ? fill + cell : cell + fill;
}

}  // namespace

std::vector<std::string> tableLines(const std::vector<TableColumn>& columns,
                                    const std::vector<std::vector<std::string>>& rows, std::size_t lineWidth) {
    std::vector<std::size_t> widths;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        std::size_t width = displayWidth(columns[c].header);
        for (const auto& row : rows) {
            if (c < row.size()) width = std::max(width, displayWidth(row[c]));
        }
        // The cap never cuts below the header's width: with widest 8, a From column holding
        // 18-column names ends at 8.
        if (columns[c].widest > 0) width = std::min(width, std::max(columns[c].widest, displayWidth(columns[c].header)));
        widths.push_back(width);
    }
    std::size_t total = 0;
    for (std::size_t width : widths) total += width;
    if (!widths.empty()) total += Gap * (widths.size() - 1);
    if (lineWidth > 0 && total > lineWidth) {
        // Only the first column marked shrinks gives way. The break ends the search even when that
        // column cannot absorb all of the excess, so the line may stay wider than lineWidth.
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (!columns[c].shrinks) continue;
            const std::size_t narrowest = std::min(widths[c], std::max(displayWidth(columns[c].header), NarrowestShrunk));
            const std::size_t over = total - lineWidth;
            widths[c] = widths[c] > narrowest + over ? widths[c] - over : narrowest;
            break;
        }
    }

    auto line = [&](auto cellAt) {
        std::string text;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (c > 0) text += std::string(Gap, ' ');
            text += padded(cutToWidth(cellAt(c), widths[c]), widths[c], columns[c].align);
        }
        // Trims trailing blanks. On an all-blank line find_last_not_of gives npos, and npos + 1
        // wraps to 0, so the line becomes empty.
        return text.erase(text.find_last_not_of(' ') + 1);
    };
    std::vector<std::string> lines;
    lines.push_back(line([&](std::size_t c) { return columns[c].header; }));
    for (const auto& row : rows) {
        // Rows shorter than the column list get empty cells for the remaining columns.
        lines.push_back(line([&](std::size_t c) { return c < row.size() ? row[c] : std::string(); }));
    }
    return lines;
}

}  // namespace qm
