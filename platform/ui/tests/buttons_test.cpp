/*
 * Tests how command, option and check buttons respond to the keyboard and to clicks inside a shown
 * form. The Dialog fixture logs each Click and each KeyPress into one vector, so a test can check
 * both what fired and in what order. The tests rely on the text box holding focus after show().
 * Each test opens a ScopedDesktop before building its form.
 */
#include "platform/ui/toolkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ui {
namespace {

// A dialog with a text box, an OK button (default) and a Cancel button (cancel).
struct Dialog {
    Form form{"QMOppr"};
    TextBox& name = form.add<TextBox>("Oppr__Txt");
    CommandButton& okay = form.add<CommandButton>("Okay__Cmd");
    CommandButton& cancel = form.add<CommandButton>("Canc__Cmd");
    std::vector<std::string> log;
    runtime::Connection c1 = okay.onClick.connect([this] { log.push_back("OK"); });
    runtime::Connection c2 = cancel.onClick.connect([this] { log.push_back("Cancel"); });
    // KeyPress handlers get the key by reference. This one only logs the code, so an Enter that
    // reaches the text box shows up as "key 13".
    runtime::Connection c3 = name.onKeyPress.connect([this](int& key) { log.push_back("key " + std::to_string(key)); });

    Dialog() {
        // OK takes Enter as the default button; Cancel takes Escape as the cancel button.
        okay.setDefault(true);
        cancel.setCancel(true);
        form.show();
    }
};

TEST(CommandButton, EnterPressesTheDefaultButtonAndEscapeTheCancelButton) {
    ScopedDesktop desk;
    Dialog dialog;
    // Enter and Escape fire the buttons' Clicks without moving focus, and the text box logs no
    // KeyPress for either.
    ASSERT_TRUE(dialog.name.hasFocus());

    dialog.form.pressEnter();
    dialog.form.pressEscape();
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"OK", "Cancel"}));
    EXPECT_TRUE(dialog.name.hasFocus());
}

TEST(CommandButton, AFocusedButtonTakesEnterItself) {
    ScopedDesktop desk;
    Dialog dialog;
    // With a button focused, Enter clicks that button instead of the default one.
    dialog.cancel.setFocus();

    dialog.form.pressEnter();
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"Cancel"}));
}

TEST(CommandButton, OneDefaultPerWindowAndWithoutOneEnterReachesTheControl) {
    ScopedDesktop desk;
    Dialog dialog;
    // Making Cancel the default clears OK's flag. Clearing Cancel's flag then leaves no default,
    // so Enter reaches the focused text box.
    dialog.cancel.setDefault(true);
    EXPECT_FALSE(dialog.okay.isDefault());

    dialog.cancel.setDefault(false);
    dialog.form.pressEnter();
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"key 13"}));
}

TEST(CommandButton, ADisabledButtonCannotBeClickedByTheUser) {
    ScopedDesktop desk;
    Dialog dialog;
    dialog.okay.setEnabled(false);

    // A disabled button throws UserFailure from click() instead of firing.
    EXPECT_THROW(dialog.okay.click(), UserFailure);
    dialog.form.pressEnter();   // a disabled default button does not take Enter either
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"key 13"}));
}

TEST(OptionButton, OneIsOnPerContainer) {
    ScopedDesktop desk;
    Form form("Associate");
    auto& frame = form.add<Frame>("Frame1");
    auto& copy = form.add<OptionButton>("Copy__Opt");
    auto& move = form.add<OptionButton>("Move__Opt");
    auto& outside = form.add<OptionButton>("Other__Opt");
    copy.setContainer(&frame);
    move.setContainer(&frame);
    int clicks = 0;
    auto counted = move.onClick.connect([&] { ++clicks; });

    // outside sits directly on the form, so turning on buttons in the frame never clears it.
    outside.setValue(true);
    copy.setValue(true);
    // Clicking move turns copy off inside the frame and fires move's Click once.
    move.click();
    EXPECT_FALSE(copy.value());
    EXPECT_TRUE(move.value());
    EXPECT_TRUE(outside.value());
    move.click();   // already on: no second Click
    EXPECT_EQ(clicks, 1);
}

TEST(CheckBox, AClickTicksOrClearsAndTheProgramCanGreyIt) {
    ScopedDesktop desk;
    Form form("QMAppointment");
    auto& done = form.add<CheckBox>("Done__Chk");
    int clicks = 0;
    auto counted = done.onClick.connect([&] { ++clicks; });

    // The click checks the box (1). Setting grey changes the value and also raises Click (2). The
    // click on grey clears it (3). Setting the same value again adds nothing.
    done.click();
    EXPECT_EQ(done.value(), vbChecked);
    done.setValue(vbGrayed);
    done.click();
    EXPECT_EQ(done.value(), vbUnchecked);
    done.setValue(vbUnchecked);   // no change, no Click
    EXPECT_EQ(clicks, 3);
    // A value that is none of the check states raises a RuntimeError.
    EXPECT_THROW(done.setValue(3), runtime::RuntimeError);
}

}  // namespace
}  // namespace ui
