#include "platform/ui/toolkit.h"
#include "platform/win/window_table.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

TEST(Window, ALoadedFormIsAWindowOfTheSession) {
    ScopedDesktop desk;
    Form outlook{"Explorer"};
    outlook.setCaption("Inbox - Microsoft Outlook");
    EXPECT_EQ(outlook.hWnd(), win::NoWindow);
    outlook.show(vbModeless);
    ASSERT_NE(outlook.hWnd(), win::NoWindow);
    EXPECT_EQ(win::windows().active(), outlook.hWnd());

    // Whoever sets the active window's caption sets the form's.
    win::setActiveWindowCaption("Account - Acme Ltd");
    EXPECT_EQ(outlook.caption(), "Account - Acme Ltd");

    Form progress{"Progress"};
    progress.show(vbModeless);
    desk->setTopmost(progress, true);
    EXPECT_TRUE(win::windows().isTopmost(progress.hWnd()));
    EXPECT_FALSE(desk->isTopmost(outlook));

    // Unloaded, the window is gone and the one before it is active again; the caption stays with the form.
    progress.unload();
    EXPECT_EQ(progress.hWnd(), win::NoWindow);
    EXPECT_FALSE(desk->isTopmost(progress));
    EXPECT_EQ(win::windows().active(), outlook.hWnd());
    outlook.unload();
    EXPECT_EQ(outlook.caption(), "Account - Acme Ltd");
}

}  // namespace
}  // namespace ui
