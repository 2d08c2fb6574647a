// The main window and the item windows: captions, folder switches, selection, pages, closing.

#include "platform/outlook/session/tests/client_fixture.h"

#include "platform/ui/user_failure.h"
#include "testkit/error_of.h"

namespace outlook::testing {
namespace {

// Each test runs with a started session. explorer() is whichever main window user currently holds
// as its main window.
class WindowsTest : public ClientTest {
protected:
    void SetUp() override { user.startSession(); }
    ExplorerPtr explorer() const { return user.mainWindow(); }
};

TEST_F(WindowsTest, TheMainWindowShowsTheInboxAsTheActiveWindow) {
    // The caption is the folder name plus " - Microsoft Outlook", and it is also the text of the
    // active desktop window.
    EXPECT_EQ(explorer()->caption(), "Inbox - Microsoft Outlook");
    EXPECT_EQ(win::windows().text(win::windows().active()), "Inbox - Microsoft Outlook");
    EXPECT_EQ(application()->explorers()->count(), 1u);
    EXPECT_EQ(explorer()->currentFolder()->id(), folder(DefaultFolder::Inbox)->id());
}

TEST_F(WindowsTest, AFolderSwitchCanBeCancelledAndEmptiesTheSelection) {
    ItemPtr mail = savedItem(DefaultFolder::Inbox, "Subject", "one");
    // The selection is made before any handler is connected, so it adds nothing to seen.
    user.select({mail});
    std::vector<std::string> seen;
    bool refuse = true;
    auto before = explorer()->BeforeFolderSwitch.connect([&](const FolderPtr& next, bool& cancel) {
        seen.push_back("Before " + next->name());
        // The handler reads refuse at each switch, so the same handler first cancels a switch and
        // later lets one through.
        cancel = refuse;
    });
    auto switched = explorer()->FolderSwitch.connect([&] { seen.push_back("Switch"); });
    auto selection = explorer()->SelectionChange.connect(
        [&] { seen.push_back("Selection " + std::to_string(explorer()->selection()->count())); });

    // A cancelled switch leaves both the folder and the selection as they were.
    EXPECT_FALSE(user.switchFolder(folder(DefaultFolder::Contacts)));
    EXPECT_EQ(explorer()->currentFolder()->name(), "Inbox");
    EXPECT_EQ(explorer()->selection()->count(), 1u);
    refuse = false;
    EXPECT_TRUE(user.switchFolder(folder(DefaultFolder::Contacts)));
    EXPECT_EQ(explorer()->caption(), "Contacts - Microsoft Outlook");
    // Both attempts raise BeforeFolderSwitch. Only the second is followed by FolderSwitch and then
    // by SelectionChange with an empty selection, so the refused one raised neither.
    EXPECT_EQ(seen, (std::vector<std::string>{"Before Contacts", "Before Contacts", "Switch", "Selection 0"}));
}

TEST_F(WindowsTest, AWebPageIsATargetThatIsNoFolder) {
    FolderPtr announced = folder(DefaultFolder::Inbox);
    auto before = explorer()->BeforeFolderSwitch.connect([&](const FolderPtr& next, bool&) { announced = next; });
    // A web page is announced through BeforeFolderSwitch with a null folder. Afterwards the
    // current folder is null and the late-bound CurrentFolder property is empty.
    EXPECT_TRUE(explorer()->showWebPage("C:\\Html\\QMHome.HTM"));
    EXPECT_EQ(announced, nullptr);
    EXPECT_EQ(explorer()->currentFolder(), nullptr);
    EXPECT_EQ(explorer()->webPage(), "C:\\Html\\QMHome.HTM");
    EXPECT_TRUE(explorer()->getProperty("CurrentFolder").isEmpty());
    EXPECT_TRUE(user.switchFolder(folder(DefaultFolder::Contacts)));
    // Switching to a folder again clears the web page.
    EXPECT_EQ(explorer()->webPage(), "");
}

TEST_F(WindowsTest, OnlyItemsTheWindowShowsCanBeSelected) {
    ItemPtr inInbox = savedItem(DefaultFolder::Inbox, "Subject", "one");
    ItemPtr inDrafts = savedItem(DefaultFolder::Drafts, "Subject", "two");
    int changes = 0;
    auto onChange = explorer()->SelectionChange.connect([&] { ++changes; });
    user.select({inInbox});
    EXPECT_EQ(explorer()->selection()->item(1), inInbox);
    // Only items of the shown folder can be selected. The Drafts item and an unsaved new mail both
    // fail, and neither failure raises SelectionChange, so the count stays at one.
    EXPECT_THROW(user.select({inDrafts}), ui::UserFailure);
    EXPECT_THROW(user.select({application()->createItem(ItemType::Mail)}), ui::UserFailure);
    EXPECT_EQ(changes, 1);
    // Selection positions start at 1, so with one item selected, position 2 is out of range.
    EXPECT_EQ(testkit::errorOf([&] { explorer()->selection()->item(2); }), runtime::err::SubscriptOutOfRange);
}

TEST_F(WindowsTest, ClosingASecondMainWindowLeavesTheSessionRunning) {
    ExplorerPtr second = application()->explorers()->add(folder(DefaultFolder::Contacts));
    // An added explorer is not counted until it is displayed, and displaying it makes it the
    // active one.
    EXPECT_EQ(application()->explorers()->count(), 1u) << "not a window until displayed";
    second->display();
    EXPECT_EQ(application()->activeExplorer(), second);
    std::size_t countAtClose = 0;
    // The Close handler runs while the closing window is still counted, so it sees 2.
    auto onClose = second->Close.connect([&] { countAtClose = application()->explorers()->count(); });
    second->close();
    EXPECT_EQ(countAtClose, 2u);
    EXPECT_TRUE(user.inSession());
    EXPECT_EQ(application()->activeExplorer()->currentFolder()->name(), "Inbox");
    // This is now the last main window, so closing it ends the session.
    explorer()->close();
    EXPECT_FALSE(user.inSession()) << "the last window closed ends the client";
}

TEST_F(WindowsTest, ATableViewEditRaisesTheItemsEventsAndSavesTheRow) {
    ItemPtr contact = savedItem(DefaultFolder::Contacts, "LastName", "Lee");
    contact->userProperties()->add("Account Code")->setValue("17");
    contact->save();
    std::vector<std::string> seen;
    auto changed = contact->PropertyChange.connect([&](const std::string& name) { seen.push_back("Property " + name); });
    auto custom = contact->CustomPropertyChange.connect([&](const std::string& name) { seen.push_back("Custom " + name); });
    bool refuse = false;
    // refuse decides whether Write cancels the save, and a cancelled save makes editInView return
    // false.
    auto write = contact->Write.connect([&](bool& cancel) {
        seen.push_back("Write");
        cancel = refuse;
    });
    user.switchFolder(folder(DefaultFolder::Contacts));
    // An edit in the table needs a selected row, so this first attempt fails before any event is
    // raised.
    EXPECT_THROW(user.editInView("LastName", "Lim"), ui::UserFailure) << "nothing selected";
    user.select({contact});
    EXPECT_TRUE(user.editInView("LastName", "Lim"));
    EXPECT_TRUE(user.editInView("Account Code", "18"));
    EXPECT_THROW(user.editInView("No Such Column", "x"), ui::UserFailure);
    refuse = true;
    EXPECT_FALSE(user.editInView("LastName", "Low"));
    // Each accepted edit raises its change event and then Write: PropertyChange for a standard
    // column, CustomPropertyChange for a user property. The unknown column adds nothing. The
    // refused edit still records its change and its Write.
    EXPECT_EQ(seen, (std::vector<std::string>{"Property LastName", "Write", "Custom Account Code", "Write",
                                              "Property LastName", "Write"}));
}

TEST_F(WindowsTest, ASecondMainWindowShowsTheFolderOfTheOneInFrontAndClosesAlone) {
    user.switchFolder(folder(DefaultFolder::Contacts));
    ExplorerPtr first = explorer();
    // The new main window opens on the folder of the one in front, Contacts here, and becomes
    // explorer(). Closing it puts the first one in front again.
    ExplorerPtr second = user.openMainWindow();
    EXPECT_EQ(application()->explorers()->count(), 2u);
    EXPECT_EQ(explorer(), second);
    EXPECT_EQ(second->currentFolder()->name(), "Contacts");
    user.closeMainWindow();
    EXPECT_EQ(application()->explorers()->count(), 1u);
    EXPECT_EQ(explorer(), first);
}

TEST_F(WindowsTest, TheInspectorsCaptionIsItsWindowsCaption) {
    ItemPtr contact = application()->createItem(ItemType::Contact);
    InspectorPtr window = user.open(contact);
    EXPECT_EQ(window->caption(), "Untitled - Contact");
    EXPECT_EQ(win::windows().active(), window->window());
    // caption() reads the window's own text, so changing the active desktop window's caption
    // changes what the inspector reports.
    win::setActiveWindowCaption("Untitled - Quillmark Account");
    EXPECT_EQ(window->caption(), "Untitled - Quillmark Account");
    EXPECT_EQ(application()->activeInspector(), window);

    ItemPtr mail = savedItem(DefaultFolder::Inbox, "Subject", "Offer");
    // A mail with a subject is captioned with that subject plus " - Message".
    EXPECT_EQ(user.open(mail)->caption(), "Offer - Message");
}

TEST_F(WindowsTest, AnItemHasOneInspectorMadeOnce) {
    int made = 0;
    auto onNew = application()->inspectors()->NewInspector.connect([&](const InspectorPtr&) { ++made; });
    ItemPtr mail = savedItem(DefaultFolder::Inbox, "Subject", "Offer");
    int opened = 0;
    auto onOpen = mail->Open.connect([&](bool&) { ++opened; });

    // getInspector makes the inspector without showing it, so Open has not fired yet. Displaying
    // the item twice returns that same inspector, with one NewInspector and one Open in all.
    InspectorPtr early = getInspector(mail);
    EXPECT_FALSE(early->isShown());
    EXPECT_EQ(opened, 0);
    InspectorPtr shown = display(mail);
    EXPECT_EQ(shown, early);
    EXPECT_EQ(display(mail), early);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(opened, 1);
}

TEST_F(WindowsTest, TheCloseBoxAsksAboutChangesThePersonMade) {
    struct Case {
        int answer;
        bool closed;
        std::string subjectAfter;
    };
    // For each answer: Yes saves the typed subject. No closes the window and drops the change, so
    // the item reads kept again. Cancel leaves the window open, with the change in the item but
    // not in the store.
    for (const Case& c : {Case{ui::vbYes, true, "changed"}, Case{ui::vbNo, true, "kept"},
                          Case{ui::vbCancel, false, "changed"}}) {
        SCOPED_TRACE(c.answer);
        ItemPtr mail = savedItem(DefaultFolder::Inbox, "Subject", "kept");
        InspectorPtr window = user.open(mail);
        user.type(window, "Subject", "changed");
        // The scripted person expects exactly this box and gives the case's answer.
        desktop.user().expectBox({.text = "Do you want to save changes?", .answer = c.answer,
                                  .caption = "Microsoft Outlook", .buttons = ui::vbYesNoCancel});
        EXPECT_EQ(user.close(window), c.closed);
        EXPECT_EQ(mail->text("Subject"), c.subjectAfter);
        // A fresh namespace on the Test profile reads only what was stored, independent of the
        // open item's state.
        EXPECT_EQ(Namespace::openProfile("Test")->getItemFromId(mail->entryId())->text("Subject"),
                  c.answer == ui::vbYes ? "changed" : "kept");
        // After Cancel the window is still open, and discarding it lets the next case start
        // without it.
        if (window->isOpen()) window->close(CloseMode::Discard);
    }
    // Nothing typed: nothing asked.
    EXPECT_TRUE(user.close(user.compose(ItemType::Contact)));
    EXPECT_TRUE(user.close(user.open(savedItem(DefaultFolder::Inbox, "Subject", "x"))));
}

TEST_F(WindowsTest, TheItemClosedByCodeTakesItsWindowAlong) {
    ItemPtr mail = savedItem(DefaultFolder::Inbox, "Subject", "Offer");
    // Connected when the window is made, as an add-in connects to the item of a new inspector.
    bool closed = false;
    runtime::Connection onClose;
    runtime::Connection refuse;
    // Both handlers are connected during NewInspector, so they are in place before the window is
    // shown.
    auto onNew = application()->inspectors()->NewInspector.connect([&](const InspectorPtr& inspector) {
        onClose = inspector->Close.connect([&] { closed = true; });
        refuse = mail->Close.connect([](bool& cancel) { cancel = true; });
    });
    InspectorPtr window = user.open(mail);
    // The item's Close handler cancels, so the window stays shown. Once that handler is
    // disconnected, closing the item closes its window too and leaves no inspectors.
    mail->close(CloseMode::Discard);
    EXPECT_TRUE(window->isShown());
    refuse.disconnect();
    mail->close(CloseMode::Discard);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(window->isOpen());
    EXPECT_EQ(application()->inspectors()->count(), 0u);
}

TEST_F(WindowsTest, PagesOfTheClientsOwnFormCanBeHidden) {
    InspectorPtr window = user.open(application()->createItem(ItemType::Contact));
    // The built-in contact form has an All Fields page, which can be hidden by a lower-case name
    // and shown again. A page the form lacks, such as Activity, raises InvalidCall.
    EXPECT_TRUE(window->isFormPageShown("All Fields"));
    window->hideFormPage("all fields");
    EXPECT_FALSE(window->isFormPageShown("All Fields"));
    window->showFormPage("All Fields");
    EXPECT_TRUE(window->isFormPageShown("All Fields"));
    EXPECT_EQ(testkit::errorOf([&] { window->showFormPage("Activity"); }), runtime::err::InvalidCall);
    window->setWindowState(WindowState::Maximized);
    EXPECT_EQ(window->getProperty("WindowState").asLong(), 0);
}

TEST_F(WindowsTest, APersonActsOnlyInWindowsThatAreOpen) {
    InspectorPtr window = user.open(savedItem(DefaultFolder::Inbox, "Subject", "Offer"));
    // Typing into a field the window lacks, typing into a closed window and waiting after the
    // session has ended each raise UserFailure.
    EXPECT_THROW(user.type(window, "NoSuchField", "x"), ui::UserFailure);
    window->close(CloseMode::Discard);
    EXPECT_THROW(user.type(window, "Subject", "x"), ui::UserFailure);
    ASSERT_TRUE(user.endSession());
    EXPECT_THROW(user.wait(), ui::UserFailure);
}

}  // namespace
}  // namespace outlook::testing
