/*
 * Keeps the grid's cells as rows of Cell, with per-row heights and per-column widths and
 * alignments kept the same length as the grid. The cursor (row_, col_) and the selection end
 * (rowSel_, colSel_) define the selection, which the cell property setters fill according to
 * FillStyle. moveCursor is the path that changes them and raises RowColChange and SelChange, while
 * resizing or removing rows clamps them back with keepCursorInside. clickCell, doubleClickCell and
 * moveTo act as the user and report misuse as UserFailure.
 */
#include "platform/ui/flex_grid.h"

#include "platform/runtime/members.h"
#include "platform/ui/detail/names.h"
#include "platform/ui/errors.h"
#include "platform/ui/user_failure.h"

#include <algorithm>

namespace ui {

using runtime::Variant;

namespace {
// Twips returned for a column whose stored width is -1, the unset marker.
constexpr int defaultColWidth = 960;
constexpr int defaultRowHeight = 240;
}  // namespace

MSFlexGrid::MSFlexGrid() : Control("MSFlexGrid") {
    // Two rows and two columns of cells to start, with unset widths and heights (-1) and general
    // alignment.
    cells_.assign(2, std::vector<Cell>(2));
    colWidths_.assign(2, -1);
    rowHeights_.assign(2, -1);
    colAlignments_.assign(2, flexAlignGeneral);
}

void MSFlexGrid::setRows(int rows) {
    // Rows cannot drop below the fixed rows; new lines are built with cols_ cells so every line
    // has the same width.
    if (rows < fixedRows_ || rows < 0) err::raise(err::InvalidPropertyValue);
    cells_.resize(static_cast<std::size_t>(rows), std::vector<Cell>(static_cast<std::size_t>(cols_)));
    // rowHeights_ is resized with cells_ so it stays one entry per row.
    rowHeights_.resize(static_cast<std::size_t>(rows), -1);
    keepCursorInside();
}

void MSFlexGrid::setCols(int cols) {
    if (cols < fixedCols_ || cols < 0) err::raise(err::InvalidPropertyValue);
    cols_ = cols;
    // Every line is resized, so cells past the new count are lost and new ones start empty.
    for (auto& line : cells_) line.resize(static_cast<std::size_t>(cols));
    colWidths_.resize(static_cast<std::size_t>(cols), -1);
    colAlignments_.resize(static_cast<std::size_t>(cols), flexAlignGeneral);
    keepCursorInside();
}

void MSFlexGrid::setFixedRows(int fixed) {
    if (fixed < 0 || fixed > rows()) err::raise(err::InvalidPropertyValue);
    fixedRows_ = fixed;
    // Moves the cursor out of rows that just became fixed, e.g. row_ 0 with FixedRows set to 1 of
    // 5 rows moves it to row 1 and raises RowColChange; when every row is fixed it stays put.
    if (row_ < fixed && fixed < rows()) moveCursor(fixed, col_, fixed, colSel_);
}

void MSFlexGrid::setFixedCols(int fixed) {
    if (fixed < 0 || fixed > cols_) err::raise(err::InvalidPropertyValue);
    fixedCols_ = fixed;
    if (col_ < fixed && fixed < cols_) moveCursor(row_, fixed, rowSel_, fixed);
}

void MSFlexGrid::keepCursorInside() {
    // Clamps into 0..count-1, giving 0 when count is 0, e.g. row_ 7 becomes 4 after shrinking to 5
    // rows; this raises no events.
    auto inside = [](int value, int count) { return std::clamp(value, 0, std::max(count - 1, 0)); };
    row_ = inside(row_, rows());
    rowSel_ = inside(rowSel_, rows());
    topRow_ = inside(topRow_, rows());
    col_ = inside(col_, cols_);
    colSel_ = inside(colSel_, cols_);
}

void MSFlexGrid::requireCell(int row, int col) const {
    // The programmatic check: any index out of range raises InvalidArrayIndex, while user actions
    // use requireUserCell.
    if (row < 0 || row >= rows() || col < 0 || col >= cols_) err::raise(err::InvalidArrayIndex);
}

MSFlexGrid::Cell& MSFlexGrid::cell(int row, int col) {
    requireCell(row, col);
    return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

const MSFlexGrid::Cell& MSFlexGrid::cell(int row, int col) const {
    requireCell(row, col);
    return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

std::string MSFlexGrid::textMatrix(int row, int col) const { return cell(row, col).text; }

void MSFlexGrid::setTextMatrix(int row, int col, std::string_view text) { cell(row, col).text = text; }

// Reads only the cursor cell, while setText writes every target cell.
std::string MSFlexGrid::text() const { return cell(row_, col_).text; }

void MSFlexGrid::setText(std::string_view text) {
    for (Cell* target : targetCells()) target->text = text;
}

void MSFlexGrid::moveCursor(int row, int col, int rowSel, int colSel) {
    // The cell is compared before assigning, and the selection as a normalised Range, so with row_
    // 1 and rowSel_ 3 swapped to 3 and 1 only RowColChange is raised.
    bool cellChanged = row != row_ || col != col_;
    Range before = selection();
    row_ = row;
    col_ = col;
    rowSel_ = rowSel;
    colSel_ = colSel;
    Range after = selection();
    bool selectionChanged = before.firstRow != after.firstRow || before.lastRow != after.lastRow ||
                            before.firstCol != after.firstCol || before.lastCol != after.lastCol;
    // RowColChange is raised before SelChange.
    if (cellChanged) onRowColChange.raise();
    if (selectionChanged) onSelChange.raise();
}

void MSFlexGrid::setRow(int row) {
    if (row < 0 || row >= rows()) err::raise(err::InvalidRow);
    // Setting Row collapses the selection onto the cursor row, while setRowSel moves only the
    // selection end.
    moveCursor(row, col_, row, col_);
}

void MSFlexGrid::setCol(int col) {
    if (col < 0 || col >= cols_) err::raise(err::InvalidCol);
    moveCursor(row_, col, row_, col);
}

void MSFlexGrid::setRowSel(int row) {
    if (row < 0 || row >= rows()) err::raise(err::InvalidRow);
    moveCursor(row_, col_, row, colSel_);
}

void MSFlexGrid::setColSel(int col) {
    if (col < 0 || col >= cols_) err::raise(err::InvalidCol);
    moveCursor(row_, col_, rowSel_, col);
}

void MSFlexGrid::setTopRow(int row) {
    if (row < 0 || row >= rows()) err::raise(err::InvalidRow);
    // TopRow never lands inside the fixed rows unless every row is fixed, e.g. with 1 fixed row of
    // 10, setting 0 gives 1.
    topRow_ = std::max(row, fixedRows_ < rows() ? fixedRows_ : 0);
}

void MSFlexGrid::setSelectionMode(int mode) {
    if (mode < flexSelectionFree || mode > flexSelectionByColumn) err::raise(err::InvalidPropertyValue);
    selectionMode_ = mode;
}

void MSFlexGrid::setFillStyle(int style) {
    if (style != flexFillSingle && style != flexFillRepeat) err::raise(err::InvalidPropertyValue);
    fillStyle_ = style;
}

MSFlexGrid::Range MSFlexGrid::selection() const {
    // Normalised so first is never after last, whichever way the selection was dragged.
    Range range{std::min(row_, rowSel_), std::max(row_, rowSel_), std::min(col_, colSel_), std::max(col_, colSel_)};
    if (selectionMode_ == flexSelectionByRow) {
        // By-row selection spans every non-fixed column, e.g. 1 to 4 with 5 columns and 1 fixed;
        // the min keeps firstCol inside the grid when all columns are fixed.
        range.firstCol = std::min(fixedCols_, cols_ - 1);
        range.lastCol = cols_ - 1;
    } else if (selectionMode_ == flexSelectionByColumn) {
        range.firstRow = std::min(fixedRows_, rows() - 1);
        range.lastRow = rows() - 1;
    }
    return range;
}

bool MSFlexGrid::isSelected(int row, int col) const {
    Range range = selection();
    return row >= range.firstRow && row <= range.lastRow && col >= range.firstCol && col <= range.lastCol;
}

std::vector<MSFlexGrid::Cell*> MSFlexGrid::targetCells() {
    // With FillStyle single, cell property setters touch only the cursor cell; with repeat, every
    // cell of the selection.
    if (fillStyle_ == flexFillSingle) return {&cell(row_, col_)};
    std::vector<Cell*> targets;
    Range range = selection();
    for (int r = range.firstRow; r <= range.lastRow; ++r) {
        for (int c = range.firstCol; c <= range.lastCol; ++c) targets.push_back(&cell(r, c));
    }
    return targets;
}

Color MSFlexGrid::cellBackColor() const { return cell(row_, col_).backColor; }

void MSFlexGrid::setCellBackColor(Color color) {
    for (Cell* target : targetCells()) target->backColor = color;
}

Color MSFlexGrid::cellForeColor() const { return cell(row_, col_).foreColor; }

void MSFlexGrid::setCellForeColor(Color color) {
    for (Cell* target : targetCells()) target->foreColor = color;
}

int MSFlexGrid::cellAlignment() const {
    int alignment = cell(row_, col_).alignment;
    // A negative cell alignment means unset, so the column's alignment applies.
    return alignment < 0 ? colAlignment(col_) : alignment;
}

void MSFlexGrid::setCellAlignment(int alignment) {
    if (alignment < flexAlignLeftTop || alignment > flexAlignGeneral) err::raise(err::InvalidPropertyValue);
    for (Cell* target : targetCells()) target->alignment = alignment;
}

bool MSFlexGrid::cellFontBold() const { return cell(row_, col_).bold; }

void MSFlexGrid::setCellFontBold(bool bold) {
    for (Cell* target : targetCells()) target->bold = bold;
}

int MSFlexGrid::colWidth(int col) const {
    if (col < 0 || col >= cols_) err::raise(err::InvalidArrayIndex);
    // A stored -1 means the default width; the getter never returns it.
    int width = colWidths_[static_cast<std::size_t>(col)];
    return width < 0 ? defaultColWidth : width;
}

void MSFlexGrid::setColWidth(int col, int width) {
    if (col < 0 || col >= cols_) err::raise(err::InvalidArrayIndex);
    // -1 puts the column back to the default width; any other negative raises.
    if (width < -1) err::raise(err::InvalidPropertyValue);
    colWidths_[static_cast<std::size_t>(col)] = width;
}

int MSFlexGrid::rowHeight(int row) const {
    if (row < 0 || row >= rows()) err::raise(err::InvalidArrayIndex);
    int height = rowHeights_[static_cast<std::size_t>(row)];
    return height < 0 ? defaultRowHeight : height;
}

void MSFlexGrid::setRowHeight(int row, int height) {
    if (row < 0 || row >= rows()) err::raise(err::InvalidArrayIndex);
    if (height < -1) err::raise(err::InvalidPropertyValue);
    rowHeights_[static_cast<std::size_t>(row)] = height;
}

int MSFlexGrid::colAlignment(int col) const {
    if (col < 0 || col >= cols_) err::raise(err::InvalidArrayIndex);
    return colAlignments_[static_cast<std::size_t>(col)];
}

void MSFlexGrid::setColAlignment(int col, int alignment) {
    if (col < 0 || col >= cols_) err::raise(err::InvalidArrayIndex);
    if (alignment < flexAlignLeftTop || alignment > flexAlignGeneral) err::raise(err::InvalidPropertyValue);
    colAlignments_[static_cast<std::size_t>(col)] = alignment;
}

void MSFlexGrid::clear() {
    // Resets every cell to a default Cell but keeps the row and column counts, widths, heights and
    // column alignments.
    for (auto& line : cells_) std::fill(line.begin(), line.end(), Cell{});
}

void MSFlexGrid::addItem(std::string_view tabSeparated, std::optional<int> index) {
    // Without an index the row goes at the end; an index equal to rows() also appends.
    int at = index.value_or(rows());
    if (at < 0 || at > rows()) err::raise(err::InvalidRow);
    std::vector<Cell> line(static_cast<std::size_t>(cols_));
    std::size_t c = 0;
    // Splits on tabs into at most cols_ cells; extra fields are ignored and missing ones stay
    // empty, so "a\tb" in 3 columns gives "a", "b" and "".
    for (std::size_t start = 0; c < line.size(); ++c) {
        auto tab = tabSeparated.find('\t', start);
        line[c].text = tabSeparated.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    cells_.insert(cells_.begin() + at, std::move(line));
    // A matching unset height keeps rowHeights_ parallel to cells_; inserting cannot push the
    // cursor out, so no clamp follows.
    rowHeights_.insert(rowHeights_.begin() + at, -1);
}

void MSFlexGrid::removeItem(int index) {
    if (index < 0 || index >= rows()) err::raise(err::InvalidRow);
    // The only non-fixed row cannot be removed, e.g. with 1 fixed of 2 rows removing row 1 raises
    // CannotRemoveLastRow, while removing fixed row 0 is allowed.
    if (index >= fixedRows_ && rows() - fixedRows_ <= 1) err::raise(err::CannotRemoveLastRow);
    cells_.erase(cells_.begin() + index);
    rowHeights_.erase(rowHeights_.begin() + index);
    keepCursorInside();
}

// The same bounds as requireCell, reported as a UserFailure naming the grid and the cell.
void MSFlexGrid::requireUserCell(int row, int col) const {
    if (row < 0 || row >= rows() || col < 0 || col >= cols_) {
        throw UserFailure("the grid '" + name() + "' has no cell (" + std::to_string(row) + ", " + std::to_string(col) +
                          ")");
    }
}

void MSFlexGrid::pointAt(int row, int col) {
    requireUserCell(row, col);
    // Records the cell under the mouse, read back through MouseRow and MouseCol.
    mouseRow_ = row;
    mouseCol_ = col;
}

void MSFlexGrid::clickCell(int row, int col) {
    requireUsable("click");
    requireUserCell(row, col);
    focusForUser();
    pointAt(row, col);
    // A click on a fixed cell still sets MouseRow and MouseCol and raises Click but leaves the
    // cursor where it was.
    if (row >= fixedRows_ && col >= fixedCols_) moveCursor(row, col, row, col);
    onClick.raise();
}

void MSFlexGrid::doubleClickCell(int row, int col) {
    // The whole click runs first, so Click always comes before DblClick.
    clickCell(row, col);
    onDblClick.raise();
}

void MSFlexGrid::moveTo(int row, int col) {
    requireUsable("move in");
    requireUserCell(row, col);
    // Unlike a click, moving into a fixed cell is a failure.
    if (row < fixedRows_ || col < fixedCols_) throw UserFailure("the cursor of '" + name() + "' cannot enter a fixed cell");
    focusForUser();
    moveCursor(row, col, row, col);
}

const runtime::MemberTable& MSFlexGrid::memberTable() const {
    // Built once on first use on top of the Control table; MouseRow and MouseCol have no setter
    // and so are read-only.
    static const runtime::MemberTable table =
        runtime::Members<MSFlexGrid>(Control::memberTable())
            .property("Rows", &MSFlexGrid::rows, &MSFlexGrid::setRows)
            .property("Cols", &MSFlexGrid::cols, &MSFlexGrid::setCols)
            .property("FixedRows", &MSFlexGrid::fixedRows, &MSFlexGrid::setFixedRows)
            .property("FixedCols", &MSFlexGrid::fixedCols, &MSFlexGrid::setFixedCols)
            .property("Row", &MSFlexGrid::row, &MSFlexGrid::setRow)
            .property("Col", &MSFlexGrid::col, &MSFlexGrid::setCol)
            .property("RowSel", &MSFlexGrid::rowSel, &MSFlexGrid::setRowSel)
            .property("ColSel", &MSFlexGrid::colSel, &MSFlexGrid::setColSel)
            .property("TopRow", &MSFlexGrid::topRow, &MSFlexGrid::setTopRow)
            .property("Text", &MSFlexGrid::text, &MSFlexGrid::setText)
            .property("SelectionMode", &MSFlexGrid::selectionMode, &MSFlexGrid::setSelectionMode)
            .property("FillStyle", &MSFlexGrid::fillStyle, &MSFlexGrid::setFillStyle)
            .property("CellBackColor", &MSFlexGrid::cellBackColor, &MSFlexGrid::setCellBackColor)
            .property("CellForeColor", &MSFlexGrid::cellForeColor, &MSFlexGrid::setCellForeColor)
            .property("CellAlignment", &MSFlexGrid::cellAlignment, &MSFlexGrid::setCellAlignment)
            .property("CellFontBold", &MSFlexGrid::cellFontBold, &MSFlexGrid::setCellFontBold)
            .property("MouseRow", &MSFlexGrid::mouseRow)
            .property("MouseCol", &MSFlexGrid::mouseCol)
            .method("TextMatrix", &MSFlexGrid::textMatrix, runtime::Arity{2, 2})
            .method("ColWidth", &MSFlexGrid::colWidth, runtime::Arity{1, 1})
            .method("AddItem",
                    [](MSFlexGrid& grid, runtime::Arguments& args) {
                        // The second argument is handed on as the optional row index for addItem.
                        grid.addItem(args.required<std::string>(0), args.passed<int>(1));
                    },
                    runtime::Arity{1, 2})
            .method("RemoveItem", &MSFlexGrid::removeItem, runtime::Arity{1, 1})
            .method("Clear", &MSFlexGrid::clear, runtime::Arity{0, 0});
    return table;
}

}  // namespace ui
