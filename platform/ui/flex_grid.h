#pragma once
// The flexible grid: cells of text with their own colours and alignment, fixed (header) rows and
// columns, a current cell (Row, Col) and a selection stretching to (RowSel, ColSel), widened to
// whole rows or columns by the selection mode. Cell properties act on the current cell, or on
// every selected cell when FillStyle is repeat. A colour of 0 means the grid's own colour.

#include "platform/runtime/event.h"
#include "platform/ui/control.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

inline constexpr int flexSelectionFree = 0;
inline constexpr int flexSelectionByRow = 1;
inline constexpr int flexSelectionByColumn = 2;

inline constexpr int flexFillSingle = 0;
inline constexpr int flexFillRepeat = 1;

inline constexpr int flexAlignLeftTop = 0;
inline constexpr int flexAlignLeftCenter = 1;
inline constexpr int flexAlignLeftBottom = 2;
inline constexpr int flexAlignCenterTop = 3;
inline constexpr int flexAlignCenterCenter = 4;
inline constexpr int flexAlignCenterBottom = 5;
inline constexpr int flexAlignRightTop = 6;
inline constexpr int flexAlignRightCenter = 7;
inline constexpr int flexAlignRightBottom = 8;
inline constexpr int flexAlignGeneral = 9;

class MSFlexGrid : public Control {
public:
    MSFlexGrid();   // 2 rows, 2 columns, one fixed of each, the current cell at (1, 1)

    int rows() const { return static_cast<int>(cells_.size()); }
    void setRows(int rows);             // not below FixedRows (380); texts of kept rows stay
    int cols() const { return cols_; }
    void setCols(int cols);
    int fixedRows() const { return fixedRows_; }
    void setFixedRows(int fixed);       // not above Rows (380)
    int fixedCols() const { return fixedCols_; }
    void setFixedCols(int fixed);

    std::string textMatrix(int row, int col) const;   // a cell outside the grid raises 381
    void setTextMatrix(int row, int col, std::string_view text);
    std::string text() const;                          // the current cell
    void setText(std::string_view text);

    // The current cell; setting it (0 to Rows - 1, else 30009 / 30010) also collapses the
    // selection onto it and raises RowColChange and SelChange when they change.
    int row() const { return row_; }
    void setRow(int row);
    int col() const { return col_; }
    void setCol(int col);
    int rowSel() const { return rowSel_; }
    void setRowSel(int row);
    int colSel() const { return colSel_; }
    void setColSel(int col);
    int topRow() const { return topRow_; }
    void setTopRow(int row);
    int selectionMode() const { return selectionMode_; }
    void setSelectionMode(int mode);
    int fillStyle() const { return fillStyle_; }
    void setFillStyle(int style);
    bool isSelected(int row, int col) const;

    Color cellBackColor() const;
    void setCellBackColor(Color color);
    Color cellForeColor() const;
    void setCellForeColor(Color color);
    int cellAlignment() const;
    void setCellAlignment(int alignment);
    bool cellFontBold() const;
    void setCellFontBold(bool bold);

    int colWidth(int col) const;                 // twips; a column never sized reads 960
    void setColWidth(int col, int width);        // -1 puts the default back
    int rowHeight(int row) const;                // a row never sized reads 240
    void setRowHeight(int row, int height);
    int colAlignment(int col) const;
    void setColAlignment(int col, int alignment);

    void clear();                                // every text and cell format; the size stays
    void addItem(std::string_view tabSeparated, std::optional<int> index = std::nullopt);
    void removeItem(int index);                  // the last row that is not fixed raises 30015

    // The cell under the mouse when it last moved over the grid.
    int mouseRow() const { return mouseRow_; }
    int mouseCol() const { return mouseCol_; }

    // The colours a person sees in a cell, wherever the current cell is (0: the grid's own).
    Color backColorAt(int row, int col) const { return cell(row, col).backColor; }
    Color foreColorAt(int row, int col) const { return cell(row, col).foreColor; }

    // As the user. A click on a fixed cell moves nothing but is still a click.
    void clickCell(int row, int col);
    void doubleClickCell(int row, int col);
    void pointAt(int row, int col);              // moves the mouse over a cell
    void moveTo(int row, int col);               // the arrow keys: the current cell moves

    runtime::Event<> onRowColChange;
    runtime::Event<> onSelChange;

    bool takesFocus() const override { return true; }

protected:
    const runtime::MemberTable& memberTable() const override;

    bool wantsKey(int keyAscii) const override { return keyAscii == vbKeyReturn || keyAscii == vbKeyEscape; }

private:
    struct Cell {
        std::string text;
        Color backColor = 0;
        Color foreColor = 0;
        int alignment = -1;     // the column's
        bool bold = false;
    };
    struct Range {
        int firstRow, lastRow, firstCol, lastCol;
    };

    Range selection() const;
    std::vector<Cell*> targetCells();
    Cell& cell(int row, int col);
    const Cell& cell(int row, int col) const;
    void requireCell(int row, int col) const;
    void requireUserCell(int row, int col) const;
    void moveCursor(int row, int col, int rowSel, int colSel);
    void keepCursorInside();

    std::vector<std::vector<Cell>> cells_;
    int cols_ = 2;
    int fixedRows_ = 1;
    int fixedCols_ = 1;
    int row_ = 1, col_ = 1, rowSel_ = 1, colSel_ = 1;
    int topRow_ = 1;
    int selectionMode_ = flexSelectionFree;
    int fillStyle_ = flexFillSingle;
    std::vector<int> colWidths_;
    std::vector<int> rowHeights_;
    std::vector<int> colAlignments_;
    int mouseRow_ = 0, mouseCol_ = 0;
};

}  // namespace ui
