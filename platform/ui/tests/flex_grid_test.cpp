/*
 * Tests MSFlexGrid through ResultGrid, a three-column grid with one fixed header row and one fixed
 * key column, filled by addItem. The tests cover addressing cells by row and column, growing and
 * clearing, removing rows down to the fixed ones, cell formatting with and without FillStyle
 * repeat, row selection on click with its events, and default sizes. Row and Col set the current
 * cell that Text and the Cell properties read and write.
 */
#include "platform/ui/toolkit.h"
#include "testkit/error_of.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace ui {
namespace {

using testkit::errorOf;

// A result grid as the search window has it: a header row and a hidden key column.
struct ResultGrid {
    Form form{"SearchFrm"};
    // This reference is declared after form, and members are built in declaration order, so the
    // form exists before a control is added to it.
    MSFlexGrid& grid = form.add<MSFlexGrid>("Sear__Grd");

    ResultGrid() {
        grid.setCols(3);
        grid.setRows(1);
        grid.setTextMatrix(0, 1, "Account Name");
        grid.setTextMatrix(0, 2, "Telephone");
        // addItem splits its text at tabs into cells from column 0. A2 has only two parts, so its
        // column 2 stays empty, and the index 1 puts A0 directly under the header, so the rows end
        // as A0, A1, A2.
        grid.addItem("A1\tAcme\t555");
        grid.addItem("A2\tBeta");
        grid.addItem("A0\tAlpha\t111", 1);
    }
};

TEST(MSFlexGrid, HoldsCellsBelowFixedHeaderRowsAndColumns) {
    ScopedDesktop desk;
    ResultGrid result;
    auto& grid = result.grid;

    // One header row plus three items gives 4 rows, and Alpha is in row 1 because it was inserted
    // at index 1.
    EXPECT_EQ(grid.rows(), 4);
    EXPECT_EQ(grid.textMatrix(1, 1), "Alpha");
    EXPECT_EQ(grid.textMatrix(3, 0), "A2");
    EXPECT_EQ(grid.textMatrix(3, 2), "");
    EXPECT_EQ(grid.fixedRows(), 1);
    EXPECT_EQ(grid.fixedCols(), 1);

    grid.setRow(2);
    grid.setCol(1);
    EXPECT_EQ(grid.text(), "Acme");
    grid.setRows(9);   // grows with empty rows, keeps the others
    EXPECT_EQ(grid.textMatrix(2, 1), "Acme");
    EXPECT_EQ(grid.textMatrix(8, 1), "");

    // clear empties every cell, the header texts included, but keeps the row count.
    grid.clear();
    EXPECT_EQ(grid.textMatrix(0, 1), "");
    EXPECT_EQ(grid.rows(), 9);

    // With 9 rows the valid indexes are 0 to 8, so row 9 is refused; with 3 columns, column 3 is
    // outside the array.
    EXPECT_EQ(errorOf([&] { grid.setRow(9); }), err::InvalidRow);
    EXPECT_EQ(errorOf([&] { grid.textMatrix(0, 3); }), err::InvalidArrayIndex);
}

TEST(MSFlexGrid, RemovingRowsStopsAtTheLastRowThatIsNotFixed) {
    ScopedDesktop desk;
    ResultGrid result;
    // The two removals drop A0 and then A1, which leaves Beta as the only row under the header,
    // and the grid refuses to remove that last non-fixed row.
    result.grid.removeItem(1);
    result.grid.removeItem(1);
    EXPECT_EQ(result.grid.textMatrix(1, 1), "Beta");
    EXPECT_EQ(errorOf([&] { result.grid.removeItem(1); }), err::CannotRemoveLastRow);
}

TEST(MSFlexGrid, CellColoursFollowTheCurrentCellOrTheWholeSelection) {
    ScopedDesktop desk;
    ResultGrid result;
    auto& grid = result.grid;

    // Painting a row cell by cell, as the system highlights a row.
    grid.setRow(2);
    // Without a fill style, each Cell property changes only the current cell, so the row is
    // painted by visiting each column from 1, past the fixed column 0.
    for (int col = 1; col < grid.cols(); ++col) {
        grid.setCol(col);
        grid.setCellBackColor(vbHighlight);
        grid.setCellForeColor(vbHighlightText);
    }
    grid.setCol(1);
    EXPECT_EQ(grid.cellBackColor(), vbHighlight);
    grid.setRow(1);
    EXPECT_EQ(grid.cellBackColor(), 0u);   // never painted: the grid's own colour

    // With FillStyle repeat one assignment paints the selection.
    grid.setFillStyle(flexFillRepeat);
    grid.setRow(1);
    grid.setCol(1);
    // The current cell 1,1 with RowSel 3 and ColSel 2 spans rows 1 to 3 and columns 1 to 2, so the
    // cell at 3,2 receives both the colour and the alignment.
    grid.setRowSel(3);
    grid.setColSel(2);
    grid.setCellBackColor(rgb(232, 232, 232));
    grid.setCellAlignment(flexAlignRightCenter);
    grid.setRow(3);
    grid.setCol(2);
    EXPECT_EQ(grid.cellBackColor(), rgb(232, 232, 232));
    EXPECT_EQ(grid.cellAlignment(), flexAlignRightCenter);
    grid.setCol(0);
    EXPECT_EQ(grid.cellAlignment(), flexAlignGeneral);   // the column's, never set on the cell
}

TEST(MSFlexGrid, AClickSelectsTheWholeRowWhenSelectingByRow) {
    ScopedDesktop desk;
    ResultGrid result;
    auto& grid = result.grid;
    grid.setSelectionMode(flexSelectionByRow);
    result.form.show();
    int clicks = 0, rowColChanges = 0, doubleClicks = 0;
    auto c1 = grid.onClick.connect([&] { ++clicks; });
    auto c2 = grid.onRowColChange.connect([&] { ++rowColChanges; });
    auto c3 = grid.onDblClick.connect([&] { ++doubleClicks; });

    // In by-row mode, a click on 2,2 moves the current cell there and selects every column of row
    // 2, but no other row.
    grid.clickCell(2, 2);
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.col(), 2);
    EXPECT_TRUE(grid.isSelected(2, 1));
    EXPECT_TRUE(grid.isSelected(2, 2));
    EXPECT_FALSE(grid.isSelected(1, 2));

    grid.clickCell(0, 1);   // the header: a click that moves nothing
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.mouseRow(), 0);
    EXPECT_EQ(grid.mouseCol(), 1);

    grid.doubleClickCell(3, 1);
    // The double-click also counts as a click, which gives 3 clicks. Only the two moves of the
    // current cell raise RowColChange, because the header click leaves the cell where it was.
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(rowColChanges, 2);
    // Row 4 lies past the last of the four rows, so the simulated click fails.
    EXPECT_THROW(grid.clickCell(4, 1), UserFailure);
}

TEST(MSFlexGrid, ColumnWidthsAndRowHeightsHaveDefaults) {
    ScopedDesktop desk;
    ResultGrid result;
    auto& grid = result.grid;
    grid.setColWidth(0, 0);
    grid.setRowHeight(0, 300);
    grid.setColAlignment(2, flexAlignLeftCenter);

    EXPECT_EQ(grid.colWidth(0), 0);
    // Unset widths report 960 and unset heights report 240. A width of 0 is kept as 0, and -1
    // returns the column to the default.
    EXPECT_EQ(grid.colWidth(1), 960);
    EXPECT_EQ(grid.rowHeight(0), 300);
    EXPECT_EQ(grid.rowHeight(1), 240);
    EXPECT_EQ(grid.colAlignment(2), flexAlignLeftCenter);
    grid.setColWidth(0, -1);
    EXPECT_EQ(grid.colWidth(0), 960);
}

}  // namespace
}  // namespace ui
