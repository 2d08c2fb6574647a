/*
 * Tests the toolbar and menu helpers inside a scripted desktop with a temporary installation. It
 * checks three things: a toolbar left with stray buttons is emptied and refilled with five
 * buttons, a button is found again by its tag rather than added twice, and the menu entries are
 * temporary while removal deletes the toolbar and hides the File entries. Each test reaches the
 * command bars through bars(), which starts the user's session the first time it is needed.
 */
#include "addin/toolbar.h"

#include "platform/outlook/session/session_user.h"
#include "testkit/scripted_desktop.h"
#include "testkit/temp_installation.h"

#include <gtest/gtest.h>

namespace {

// Members are built in declaration order, so the temporary installation and the scripted desktop
// exist before the session user is made.
class ToolbarTest : public ::testing::Test {
protected:
    testkit::TempInstallation installation;
    testkit::ScriptedDesktop desktop;
    outlook::SessionUser user;

    // The session is started only when none is running, so every call within one test works on the
    // same session's command bars.
    outlook::CommandBars& bars() {
        if (!user.inSession()) user.startSession();
        return *user.application()->commandBars();
    }
};

TEST_F(ToolbarTest, AToolbarLeftFromAnEarlierRunIsEmptiedAndRefilled) {
    // The leftover bar holds two controls whose tags Create_ToolBar also uses, plus one stray; all
    // three must be gone after it runs, because it empties the bar before adding its buttons.
    auto left = bars().add("Quillmark");
    for (const char* tag : {"New Task", "Stray", "Process mail"}) {
        left->controls()->add(outlook::ControlType::Button, outlook::CustomControlId, tag)->setTag(tag);
    }
    auto buttons = addin::Create_ToolBar(bars(), "QMOutlookAddin.QuillConnect");
    auto bar = bars().item("Quillmark");
    // Five controls means exactly the five buttons Create_ToolBar makes, with nothing left over
    // from the earlier run.
    ASSERT_EQ(bar->controls()->count(), 5u);
    EXPECT_FALSE(bar->findControl(std::nullopt, std::nullopt, "Stray"));
    EXPECT_TRUE(bar->visible());

    struct Expected {
        outlook::CommandBarControlPtr button;
        std::string caption, toolTip, tag;
        int faceId;
        outlook::ButtonStyle style;
    };
    using S = outlook::ButtonStyle;
    // The first four captions differ from their tool tips because the buttons are made with the
    // tool tip as caption and renamed afterwards. The caption-only button keeps face id 0 because
    // no face id is set for that style.
    for (const auto& e : std::vector<Expected>{{buttons.showTaskOnCal, "Task", "New Task", "New Task", 1100, S::IconAndCaption},
                                               {buttons.createAccount, "Account", "New Account", "New Account", 5435, S::IconAndCaption},
                                               {buttons.createContact, "Contact", "New Contact", "New Contact", 1099, S::IconAndCaption},
                                               {buttons.createAppointment, "Activity", "New Appointment", "New Appointment", 1106,
                                                S::IconAndCaption},
                                               {buttons.callNewMail, "Process Mails", "Process Mails", "Process mail", 0, S::Caption}}) {
        ASSERT_TRUE(e.button) << e.caption;
        EXPECT_EQ(e.button->caption(), e.caption);
        EXPECT_EQ(e.button->toolTipText(), e.toolTip);
        EXPECT_EQ(e.button->tag(), e.tag);
        EXPECT_EQ(e.button->faceId(), e.faceId) << e.caption;
        EXPECT_EQ(e.button->style(), e.style);
        EXPECT_EQ(e.button->onAction(), "<!QMOutlookAddin.QuillConnect>");
    }
}

TEST_F(ToolbarTest, AButtonIsFoundAgainByItsTagAndLeftUnchanged) {
    auto bar = bars().add("Mine");
    auto first = addin::CreateAddInCommandBarButton("P.C", bar, "One", "tag", "tip", 5, false, outlook::ButtonStyle::Icon);
    auto again = addin::CreateAddInCommandBarButton("Q.D", bar, "Two", "tag", "other", 7, true, outlook::ButtonStyle::Caption);
    // The second call finds the control tagged "tag" and returns it untouched, so the caption,
    // style and action of the first call remain.
    EXPECT_EQ(first, again);
    EXPECT_EQ(bar->controls()->count(), 1u);
    EXPECT_EQ(again->caption(), "One");
    EXPECT_EQ(again->onAction(), "<!P.C>");
}

TEST_F(ToolbarTest, MenuEntriesAreTemporaryAndTheFileEntriesHideAtRemoval) {
    auto entries = addin::addMenuEntries(bars(), "Quillmark");
    for (const auto& entry : {entries.synchronize, entries.associateDocument, entries.help, entries.about}) {
        ASSERT_TRUE(entry);
        EXPECT_TRUE(entry->temporary());
    }
    EXPECT_EQ(entries.help->caption(), "Quillmark Hel&p");
    EXPECT_EQ(entries.help->toolTipText(), "Quillmark Help");
    // The synchronise entry's parent popup must be the active menu bar's File menu.
    EXPECT_EQ(entries.synchronize->parent()->popup()->caption(), bars().activeMenuBar()->controls()->item("File")->caption());
    // A toolbar is made only so that removeCommands has one to delete, which the search for its
    // caption then confirms.
    addin::Create_ToolBar(bars(), "P.C");
    addin::removeCommands(bars(), entries);
    EXPECT_FALSE(entries.synchronize->visible());
    EXPECT_FALSE(entries.associateDocument->visible());
    EXPECT_FALSE(bars().findByCaption("Process Mails"));
    user.endSession();
}

}  // namespace
