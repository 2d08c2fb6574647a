/*
 * Tests WindowTable on an instance of its own rather than the process-wide table. The cases check
 * activation order, captions and topmost flags, and that calls on a destroyed or null handle
 * return false or empty instead of raising.
 */
#include "platform/win/window_table.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowTable, ActiveWindowCaptionAndTopmost) {
    win::WindowTable table;
    EXPECT_EQ(table.active(), win::NoWindow);
    auto outlook = table.create("Inbox - Microsoft Outlook");
    auto progress = table.create("Synchronising");
    table.activate(outlook);
    // Activating progress after outlook makes it the last activated, and so the active window.
    table.activate(progress);
    EXPECT_EQ(table.active(), progress);

    EXPECT_TRUE(table.setTopmost(progress, true));
    EXPECT_TRUE(table.isTopmost(progress));
    EXPECT_FALSE(table.isTopmost(outlook));

    // Closing the active window gives the activation back to the one before it.
    table.destroy(progress);
    // destroy also removes the handle from the activation order, which leaves outlook as the last
    // activated window.
    EXPECT_EQ(table.active(), outlook);
    EXPECT_TRUE(table.setText(table.active(), "Account - Acme"));
    EXPECT_EQ(table.text(outlook), "Account - Acme");
}

TEST(WindowTable, CallsOnAWindowThatIsGoneFailQuietly) {
    win::WindowTable table;
    auto gone = table.create("x");
    table.destroy(gone);
    EXPECT_FALSE(table.setText(gone, "y"));
    EXPECT_FALSE(table.setTopmost(gone, true));
    EXPECT_FALSE(table.activate(gone));
    EXPECT_EQ(table.text(gone), "");
    // NoWindow never names a window, because handles start at 1.
    EXPECT_FALSE(table.setText(win::NoWindow, "y"));
}

}  // namespace
