/*
 * Table-driven checks of the listing helpers: each case pairs an input with the exact lines or
 * text expected, and carries a label that is streamed into the failure message so a failing case
 * names itself. The tables pin down how tableLines sizes, cuts and shrinks columns, how
 * displayWidth and cutToWidth count terminal columns, and how describeMarks words a mail's marks.
 */
#include "apps/qm/listing/display_width.h"
#include "apps/qm/listing/item_marks.h"
#include "apps/qm/listing/text_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace qm {
namespace {

using Lines = std::vector<std::string>;
using Rows = std::vector<std::vector<std::string>>;

// The columns of an item listing. From is capped at eight columns and Subject is the only column
// that shrinks to fit the line; the cases below rely on both.
const std::vector<TableColumn> ItemColumns{
    {.header = "Date", .align = Align::Left, .widest = 0, .shrinks = false},
    {.header = "From", .align = Align::Left, .widest = 8, .shrinks = false},
    {.header = "Subject", .align = Align::Left, .widest = 0, .shrinks = true},
    {.header = "Marks", .align = Align::Left, .widest = 0, .shrinks = false},
};

TEST(TextTableTest, ColumnsAlignInCharactersAndLongCellsEndInAnEllipsis) {
    struct Case {
        const char* what;
        Rows rows;
        std::size_t lineWidth;
        Lines lines;
    };
    // Worked case at width 40: Date is 4, From 4, Subject 35 and Marks 8 columns, and three gaps
    // of two bring the total to 57. Subject therefore loses the 17 columns over and keeps 18, the
    // last of which is the ellipsis. At width 5 it drops to 10, its floor.
    const std::vector<Case> cases{
        {"widest cell sets the width; no blanks end a line",
         {{"24/12/2001 10:00", "Ann", "Offer", "recorded, code 7"}, {"1/1/2002", "Bo", "Hi", ""}},
         0,
         {"Date              From  Subject  Marks",
          "24/12/2001 10:00  Ann   Offer    recorded, code 7",
          "1/1/2002          Bo    Hi"}},
        {"columns, not bytes",
         {{"", "Jürgen", "Grüße aus Köln", "x"}, {"", "東京", "Café", "y"}},
         0,
         {"Date  From    Subject         Marks",
          "      Jürgen  Grüße aus Köln  x",
          "      東京    Café            y"}},
        {"a column's own limit cuts a long name",
         {{"d", "Alexandra Lee-Wong", "s", ""}},
         0,
         {"Date  From      Subject  Marks", "d     Alexand…  s"}},
        {"the shrinking column gives way to the line width",
         {{"d", "Ann", "A subject far too long for the line", "recorded"}},
         40,
         {"Date  From  Subject             Marks",
          "d     Ann   A subject far too…  recorded"}},
        {"it keeps ten characters however narrow the line",
         {{"d", "Ann", "A subject far too long for the line", "recorded"}},
         5,
         {"Date  From  Subject     Marks", "d     Ann   A subject…  recorded"}},
        {"no rows: the header alone", {}, 0, {"Date  From  Subject  Marks"}},
    };
    for (const auto& c : cases) EXPECT_EQ(tableLines(ItemColumns, c.rows, c.lineWidth), c.lines) << c.what;
}

TEST(DisplayWidthTest, WideCharactersTakeTwoColumnsAndCombiningAccentsNone) {
    struct Case {
        std::string text;
        std::size_t columns;
        std::string cutToFive;
    };
    // cutToFive keeps the result within five columns including the ellipsis, so a wide character
    // that would overflow is dropped whole: "Hi 😀 there" keeps only "Hi " before "…". The
    // combining accent costs no column and stays with its letter, and the last case keeps bytes
    // that are not UTF-8 and counts them toward the width.
    const std::vector<Case> cases{
        {"Offer", 5, "Offer"},
        {"Offers", 6, "Offe…"},
        {"Grüße!", 6, "Grüß…"},
        {"Cafe\u0301 au lait", 12, "Cafe\u0301…"},
        {"東京の見積", 10, "東京…"},
        {"Hi 😀 there", 11, "Hi …"},
        {"😀 there", 8, "😀 t…"},
        {"\xff\xfe" "ab", 4, "\xff\xfe" "ab"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(displayWidth(c.text), c.columns) << c.text;
        EXPECT_EQ(cutToWidth(c.text, 5), c.cutToFive) << c.text;
    }
}

TEST(TextTableTest, RightAlignedColumnsPadOnTheLeft) {
    const std::vector<TableColumn> columns{{.header = "Folder", .align = Align::Left, .widest = 0, .shrinks = false},
                                           {.header = "Items", .align = Align::Right, .widest = 0, .shrinks = false}};
    // Folder is nine wide because of "  Archive", whose leading blanks are kept. Items is five
    // wide because of its header, so "2000" gets one blank on its left.
    EXPECT_EQ(tableLines(columns, {{"Inbox", "2000"}, {"  Archive", "3"}}),
              (Lines{"Folder     Items", "Inbox       2000", "  Archive      3"}));
}

TEST(ItemMarksTest, EachMarkInAFewWords) {
    struct Case {
        MarkValues marks;
        std::string text;
    };
    // A processed value of "1" reads as recorded and "0" as seen. The code is trimmed of blanks,
    // and a value that is not recognised, such as "yes", gives no text.
    const std::vector<Case> cases{
        {{.processed = "", .processLater = "", .mailCode = ""}, ""},
        {{.processed = "1", .processLater = "0", .mailCode = "1003"}, "recorded, code 1003"},
        {{.processed = "0", .processLater = "", .mailCode = " 1004 "}, "seen, code 1004"},
        {{.processed = "", .processLater = "1", .mailCode = ""}, "marked for later"},
        {{.processed = "yes", .processLater = "0", .mailCode = ""}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(describeMarks(c.marks), c.text) << c.text;
}

}  // namespace
}  // namespace qm
