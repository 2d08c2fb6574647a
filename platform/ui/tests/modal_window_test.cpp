/*
 * Tests modal windows and message boxes under a ScriptedUser installed on the desktop, and
 * modeless windows on a desktop without a user. The script holds a queue of expectations:
 * expectWindow gives a window and the actions to take once it is shown, and expectBox gives a
 * box's text and answer. show(vbModal) returns only after the window is hidden or unloaded, and
 * the scripted actions run inside that call. verifyDone checks that the script was used up, and
 * boxes keeps each box that was asked.
 */
#include "platform/ui/scripted_user.h"
#include "platform/ui/toolkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ui {
namespace {

TEST(ModalWindow, TheScriptedUserAnswersTheQuestionsAskedInsideIt) {
    ScriptedUser user;
    ScopedDesktop desk(user);
    Form form("Form1");
    form.setCaption("Quillmark Synchronization");
    auto& okay = form.add<CommandButton>("Okay__Cmd");
    okay.setCaption("&OK");
    std::vector<int> answers;
    auto clicked = okay.onClick.connect([&] {
        // These boxes are asked inside the click handler, which runs inside the scripted window
        // action, so the expectations queued after the window answer them.
        answers.push_back(msgBox("Do you wish to synchronize now?", vbYesNo | vbQuestion, "Quillmark"));
        answers.push_back(msgBox("Do you wish to take a backup of existing contacts?", vbYesNo | vbQuestion, "Quillmark"));
        form.unload();
    });
    // The first box expectation also states the caption and buttons the box must have; the second
    // gives only text and answer.
    user.expectWindow("Quillmark Synchronization", [](Form& window) { window.get<CommandButton>("Okay__Cmd").click(); })
        .expectBox({"Do you wish to synchronize now?", vbYes, "Quillmark", vbYesNo})
        .expectBox("Do you wish to take a backup of existing contacts?", vbNo);

    form.show(vbModal);

    EXPECT_EQ(answers, (std::vector<int>{vbYes, vbNo}));
    // The handler unloaded the form, so once show returns no window is active.
    EXPECT_FALSE(form.isLoaded());
    EXPECT_EQ(desk->activeWindow(), nullptr);
    user.verifyDone();
    ASSERT_EQ(user.boxes().size(), 2u);
    EXPECT_EQ(user.boxes()[1].caption, "Quillmark");
    EXPECT_EQ(user.boxes()[1].buttons, vbYesNo);
    EXPECT_EQ(user.boxes()[1].icon, Icon::Question);
    EXPECT_EQ(user.boxes()[1].answer, vbNo);
}

TEST(ModalWindow, LoadsResizesAndActivatesBeforeTheUserActs) {
    ScriptedUser user;
    ScopedDesktop desk(user);
    Form form("About");
    std::vector<std::string> events;
    auto load = form.onLoad.connect([&] { events.push_back("Load"); });
    auto resize = form.onResize.connect([&] { events.push_back("Resize"); });
    auto activate = form.onActivate.connect([&] { events.push_back("Activate"); });
    // The script says about for the form About, so the window is matched without regard to case.
    user.expectWindow("about", [&](Form& window) {
        events.push_back("user");
        EXPECT_EQ(desktop().activeWindow(), &window);
        EXPECT_TRUE(desktop().isModal(window));
        window.hide();
    });

    form.show(vbModal);

    // Load, Resize and Activate all run before the scripted action.
    EXPECT_EQ(events, (std::vector<std::string>{"Load", "Resize", "Activate", "user"}));
    EXPECT_TRUE(form.isLoaded());   // hidden, still loaded, as a dialog is before its values are read
    EXPECT_FALSE(desk->isModal(form));
}

TEST(ModalWindow, OneThatHidesItselfWhenActivatedNeedsNobody) {
    ScriptedUser user;   // nothing scripted
    ScopedDesktop desk(user);
    Form signOff("VizidAvivaSignOff");
    // Hiding itself during Activate ends the modal show before any scripted action is needed, so
    // the empty script is used up.
    auto activate = signOff.onActivate.connect([&] { signOff.hide(); });

    signOff.show(vbModal);

    EXPECT_FALSE(signOff.visible());
    user.verifyDone();
}

TEST(ModalWindow, LeftOpenByTheUserIsAFailureNotAHang) {
    ScriptedUser user;
    ScopedDesktop desk(user);
    Form form("ExTaskForm");
    user.expectWindow("ExTaskForm", [](Form&) {});

    // The scripted action leaves the window shown, so show fails instead of waiting, and the form
    // is not left modal.
    EXPECT_THROW(form.show(vbModal), UserFailure);
    EXPECT_FALSE(desk->isModal(form));
}

TEST(ModalWindow, TheCloseBoxAsksQueryUnloadWhichCanRefuse) {
    ScriptedUser user;
    ScopedDesktop desk(user);
    Form form("Form1");
    std::vector<int> reasons;
    bool refuse = true;
    // A nonzero cancel refuses the unload, which makes close return false. Both attempts come from
    // the close box and are reported as vbFormControlMenu.
    auto query = form.onQueryUnload.connect([&](int& cancel, int reason) {
        reasons.push_back(reason);
        if (refuse) cancel = 1;
    });
    user.expectWindow("Form1", [&](Form& window) {
        EXPECT_FALSE(window.close());
        refuse = false;
        EXPECT_TRUE(window.close());
    });

    form.show(vbModal);

    EXPECT_EQ(reasons, (std::vector<int>{vbFormControlMenu, vbFormControlMenu}));
    EXPECT_FALSE(form.isLoaded());
    // Unloading a form that is already unloaded returns true without raising QueryUnload, as the
    // count of reasons shows.
    EXPECT_TRUE(form.unload());   // already unloaded: nothing asked
    EXPECT_EQ(reasons.size(), 2u);
}

TEST(Desktop, ModelessWindowsStayOpenAndTheLastActivatedIsActive) {
    ScopedDesktop desk;
    Form listing("FrmActivityList");
    Form other("Other");
    int activations = 0;
    auto activate = listing.onActivate.connect([&] { ++activations; });

    // Without vbModal, show returns at once, and each window shown becomes the active one.
    listing.show();
    other.show();
    desk->setTopmost(other, true);
    EXPECT_EQ(desk->openWindows(), (std::vector<Form*>{&listing, &other}));
    EXPECT_EQ(desk->activeWindow(), &other);
    EXPECT_TRUE(desk->isTopmost(other));

    other.unload();
    EXPECT_EQ(desk->activeWindow(), &listing);
    EXPECT_EQ(activations, 2);   // shown, and active again when the other went
    // Unloading the window also clears its topmost flag.
    EXPECT_FALSE(desk->isTopmost(other));

    desk->setMousePointer(vbHourglass);
    EXPECT_EQ(desk->mousePointer(), vbHourglass);
}

TEST(Desktop, WithoutAUserAQuestionFailsClearly) {
    ScopedDesktop desk;
    try {
        msgBox("Do you wish to synchronize now?", vbYesNo);
        FAIL() << "a question without a user was answered";
    } catch (const UserFailure& failure) {
        // The failure quotes the question, so the message shows which box had no answer.
        EXPECT_NE(std::string(failure.what()).find("Do you wish to synchronize now?"), std::string::npos);
    }
}

}  // namespace
}  // namespace ui
