// The list entries of master data and opportunities, and the amount boxes' key rule and format.
#include "common/list_entries.h"

#include "common/tests/foundation_fixture.h"

#include <gtest/gtest.h>

namespace common {
namespace {

// The 88 padding is 100 minus the text's 12 characters, so the padding counts characters, while
// size() counts bytes. That is why the text's own byte size is added instead of 12.
TEST(ListEntries, TextPaddedToAHundredThenTheCodeAndBothReadBack) {
    const std::string entry = listEntry("Müller visit", "1234");
    EXPECT_EQ(entry.size(), std::string("Müller visit").size() + 88 + 4);
    EXPECT_EQ(entryText(entry), "Müller visit");
    EXPECT_EQ(entryCode(entry), "1234");
    // A text longer than 100 is cut to 100, and its code still reads back whole.
    const std::string cut = listEntry(std::string(120, 'x'), "7");
    EXPECT_EQ(entryText(cut), std::string(100, 'x'));
    EXPECT_EQ(entryCode(cut), "7");
    // An entry too short to reach the code's place yields an empty code.
    EXPECT_EQ(entryCode("short"), "");
}

TEST(AmountBoxes, TakeDigitsBackspaceAndOnePoint) {
    const struct {
        const char* text;
        int key;
        bool taken;
    } cases[] = {{"", '7', true}, {"12", 8, true}, {"1", '.', true}, {"1.2", '.', false},
                 {"1", 'a', false}, {"1", '-', false}, {"1", ',', false}, {"", ' ', false}};
    // Key 8 is backspace. A second point is refused, and so are letters, minus, comma and space.
    for (const auto& c : cases) EXPECT_EQ(amountKeyAccepted(c.text, c.key), c.taken) << c.text << " " << c.key;
}

TEST(AmountBoxes, ShowTwoDecimalsAndThousands) {
    // Under a day-first locale the amount still shows a comma for thousands and a point before two
    // decimals.
    runtime::ScopedLocale locale{testing::dayFirstLocale()};
    EXPECT_EQ(amountText(1234.5), "1,234.50");
    EXPECT_EQ(amountText(0), "0.00");
    EXPECT_EQ(amountText(1.23), "1.23");
}

}  // namespace
}  // namespace common
