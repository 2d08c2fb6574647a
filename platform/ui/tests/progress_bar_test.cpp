/*
 * Tests progressLine and ProgressBar. progressLine builds a title, a count, a 30-cell bar, a
 * percentage, a rate and the time left. ProgressBar writes such lines to a stream only when it is
 * told it is on a terminal. Each redraw starts with a carriage return to overwrite the line, and
 * end writes a single newline.
 */
#include "platform/ui/progress_bar.h"

#include <gtest/gtest.h>

#include <sstream>

namespace ui {
namespace {

TEST(ProgressLine, CountsWithRateAndTimeLeftOnceThereIsARate) {
    // 4200 of 10000 in 4 s fills 12 of 30 cells at 1050/s, and the 5800 left take about 5.5 s,
    // shown as 0:06. 10000/9.5 rounds to 1053/s, and a finished count shows no time left. 49990 s
    // left shows as 13:53:10. No rate appears at 0 s, and 0 of 0 counts as full.
    const struct {
        std::size_t done;
        std::optional<std::size_t> total;
        double seconds;
        const char* line;
    } cases[] = {
        {0, 10000, 0, "Importing mail 0/10000 [..............................] 0%"},
        {4200, 10000, 4, "Importing mail 4200/10000 [############..................] 42%  1050/s  0:06 left"},
        {10000, 10000, 9.5, "Importing mail 10000/10000 [##############################] 100%  1053/s"},
        // Without a total: the count and the rate.
        {1500, std::nullopt, 3, "Importing mail 1500  500/s"},
        // An hour and more left.
        {10, 50000, 10, "Importing mail 10/50000 [..............................] 0%  1/s  13:53:10 left"},
        {0, 0, 0, "Importing mail 0/0 [##############################] 100%"},
    };
    for (const auto& c : cases) EXPECT_EQ(progressLine("Importing mail", c.done, c.total, c.seconds), c.line);
}

TEST(ProgressBar, DrawsOnlyOnATerminalAndEndsItsLineOnce) {
    for (bool terminal : {false, true}) {
        std::ostringstream stream;
        ProgressBar bar(stream, terminal);
        bar.percent("Processing New mails", 40);
        bar.percent("Processing New mails", 100);
        bar.end();
        bar.end();
        const std::string expected = terminal ? "\rProcessing New mails [############..................] 40%"
                                                "\rProcessing New mails [##############################] 100%\n"
                                              : "";
        EXPECT_EQ(stream.str(), expected);
        // The second end writes nothing more, and after end the bar reports that it is not drawn.
        EXPECT_FALSE(bar.drawn());
    }
}

TEST(ProgressBar, AShorterLineBlanksWhatTheLongerOneLeft) {
    std::ostringstream stream;
    ProgressBar bar(stream, true);
    bar.percent("Long title here", 5);
    bar.percent("Short", 100);
    // The 43-character second line gets 8 spaces, the 51 characters of the first line minus 43, so
    // nothing of the old text remains.
    EXPECT_EQ(stream.str(), "\rLong title here [#.............................] 5%"
                            "\rShort [##############################] 100%        ");
}

}  // namespace
}  // namespace ui
