/*
 * Runs the add-in through whole mail-client sessions, from start-up to shutdown, and checks what
 * it leaves behind. That covers the trace file, the configuration and marker files, the accounts
 * folder, shortcuts, the toolbar, and the mail passes its commands start. The fixture gives a
 * scripted user whose expected message boxes are queued before the session starts, so each box
 * shown must match one in order. A first start, answered Yes to the welcome, creates the profile.
 * A later start with the same fixture reuses it. Several tests show that missing markers, a No
 * answer, a windowless client or an unsynchronised folder all stop start-up before the toolbar
 * exists.
 */
#include "addin/tests/addin_fixture.h"

#include "addin/addin_class_id.h"
#include "addin/new_mail.h"

#include "platform/dao/dao.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/session/addin_list.h"
#include "platform/outlook/session/command_bars.h"
#include "platform/outlook/session/outlook_bar.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session/inspector.h"
#include "platform/runtime/error.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_box.h"
#include "platform/win/installation.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using addin::testing::AddInFixture;
using Lines = std::vector<std::string>;

// The exact trace of a first start, from the leading blank line to the closing banner. Any added,
// dropped or reworded step in start-up breaks the comparison.
const Lines FirstStartTrace = {
    " ",
    "************************ Starting Com Addin Intialise routine **********",
    "Checking for if User is getting into for the first time.",
    "The User is getting into for the first time.",
    "Cleaned all the previous data.",
    "QUILLMARK ACCOUNTS Folder not found.",
    "QUILLMARK ACCOUNTS folder is not found because installation is on. Creating QUILLMARK ACCOUNTS Folder ...",
    "Loading the Form.",
    "Setting the form topmost.",
    "Setting the Menu bars.",
    "Finished setting the menu bars.",
    "Quillmark Accounts Shortcut found.",
    "Adding Quill mark Shortcut.",
    "Unloading the Form.",
    "Creating the ORVAKPST File ...",
    "Created the ORVAKPST File.",
    "Setting the three inspectors.",
    "Finished setting the three inspectors.",
    "Calling synchronising program since QmConfig.Txt is found.",
    "*****Calling Synchronising Routine******",
    "*****Finished Calling Synchronising Routine******",
    "Killing QmConfig.txt",
    "Finished Killing QmConfig.txt",
    "Calling new mail.",
    "Finished calling new mail.",
    "Starting the code which removes any inspectors from memory",
    "Ends the code which removes any inspectors from memory",
    "********************* Ends the Com Addin Intialization Routine. *************************",
};

// The trace of a later start: there is no cleanup, no new folder, no new text file and no
// synchronising run, because the configuration text file was deleted on the first start.
const Lines NextStartTrace = {
    " ",
    "************************ Starting Com Addin Intialise routine **********",
    "Checking for if User is getting into for the first time.",
    "The user is NOT getting into for the first time.",
    "QUILLMARK ACCOUNTS folder is found.",
    "Loading the Form.",
    "Setting the form topmost.",
    "Setting the Menu bars.",
    "Finished setting the menu bars.",
    "Quillmark Accounts Shortcut not found.",
    "Adding QUILLMARK ACCOUNTS Shortcut.",
    "Adding Quill mark Shortcut.",
    "Unloading the Form.",
    "Setting the three inspectors.",
    "Finished setting the three inspectors.",
    "Could not call the synchronization program because the QmConfig.Txt is not found.",
    "Calling new mail.",
    "Finished calling new mail.",
    "Starting the code which removes any inspectors from memory",
    "Ends the code which removes any inspectors from memory",
    "********************* Ends the Com Addin Intialization Routine. *************************",
};

// Counts, by exact name, the folders beside Contacts under its parent, so a duplicated accounts
// folder would show up as 2.
int accountsFolders(const outlook::SessionUser& session) {
    auto folders = session.store()->getDefaultFolder(outlook::DefaultFolder::Contacts)->parent()->folders();
    int found = 0;
    // Folder collections are indexed from 1, so the loop runs 1 to count inclusive; the bool adds
    // 0 or 1.
    for (std::size_t i = 1; i <= folders->count(); ++i) found += folders->item(i)->name() == "Quillmark Accounts";
    return found;
}

// Names of the shortcuts in the first shortcut-bar group, in the bar's order.
Lines firstGroupShortcuts(const outlook::SessionUser& session) {
    Lines names;
    for (const auto& shortcut : session.application()->outlookBar()->groups()->item(1)->shortcuts()->list()) {
        names.push_back(shortcut->name());
    }
    return names;
}

// The add-in's toolbar by name, or null once it has been removed or was never made.
outlook::CommandBarPtr toolbar(const outlook::SessionUser& session) {
    for (const auto& bar : session.application()->commandBars()->list()) {
        if (bar->name() == "Quillmark") return bar;
    }
    return nullptr;
}

// The welcome question must be queued before startSession, since start-up asks it on a first
// start.
void expectWelcome(AddInFixture& fixture, int answer) {
    fixture.user().expectBox({addin::testing::WelcomeQuestion, answer, "Quillmark", ui::vbYesNo});
}

TEST(AddInStartUp, FirstStartRegistersTheProfileAndTheNextStartFindsEverythingInPlace) {
    AddInFixture fixture;
    expectWelcome(fixture, ui::vbYes);
    {
        auto session = fixture.session();
        session->startSession();
        EXPECT_EQ(fixture.trace(), FirstStartTrace);
        // The configuration written on a first start: local and server drive D:, database flag 0
        // and the one registered user, each value under its bracketed heading with CRLF line ends.
        EXPECT_EQ(fixture.read(addin::testing::ConfigurationFile),
                  "[LOCAL DRIVE]\r\nD:\r\n[BRANVEL DRIVE]\r\nD:\r\n[DATABASE]\r\n0\r\n[REGISTERED USERS]\r\nSales Person\r\n");
        EXPECT_FALSE(fixture.exists(addin::testing::FirstStartMarkerFile));
        EXPECT_FALSE(fixture.exists("C:\\WINDOWS\\SYSTEM\\Quillmark1.ini"));
        EXPECT_EQ(fixture.read("D:\\ORVAKPST.TXT"), "Done\r\n");
        EXPECT_EQ(accountsFolders(*session), 1);
        ASSERT_TRUE(toolbar(*session));
        EXPECT_EQ(toolbar(*session)->controls()->count(), 5u);
        EXPECT_EQ(firstGroupShortcuts(*session).at(0), "Quillmark");
        EXPECT_EQ(firstGroupShortcuts(*session).at(1), "Quillmark Accounts");
        // endSession returns true when shutdown completes; the next session is built from the same
        // fixture, so files and store carry over.
        EXPECT_TRUE(session->endSession());
    }
    // Clearing the trace lets the second start be compared on its own lines rather than appended
    // to the first start's.
    fixture.clearTrace();
    auto session = fixture.session();
    session->startSession();
    EXPECT_EQ(fixture.trace(), NextStartTrace);
    EXPECT_EQ(accountsFolders(*session), 1);
    ASSERT_TRUE(toolbar(*session));
    EXPECT_EQ(toolbar(*session)->controls()->count(), 5u);
    Lines captions;
    for (const auto& button : toolbar(*session)->controls()->list()) captions.push_back(button->caption());
    EXPECT_EQ(captions, (Lines{"Task", "Account", "Contact", "Activity", "Process Mails"}));
    session->endSession();
}

// Shortcuts and toolbar are made at start and taken away at shutdown, so none is left over in a
// later session.
TEST(AddInStartUp, ShortcutsAndToolbarGoAtTheEndOfTheSession) {
    AddInFixture fixture;
    expectWelcome(fixture, ui::vbYes);
    auto session = fixture.session();
    session->startSession();
    EXPECT_TRUE(session->endSession());

    // Unregistering the add-in means the second startSession does not run it, so what is seen is
    // only what the first session left.
    outlook::unregisterAddIn(addin::AddInClassId);  // the store as the next session finds it
    session->startSession();
    for (const auto& name : firstGroupShortcuts(*session)) {
        EXPECT_NE(name, "Quillmark");
        EXPECT_NE(name, "Quillmark Accounts");
    }
    EXPECT_FALSE(toolbar(*session));
    EXPECT_FALSE(session->application()->commandBars()->findByCaption("Synchronise with Quillmark"));
    session->endSession();
}

// Without the first-start marker and without an accounts folder, start-up returns before writing a
// trace or creating anything.
TEST(AddInStartUp, UnregisteredProfileWithoutAccountsFolderDoesNothing) {
    AddInFixture fixture;
    fixture.remove(addin::testing::FirstStartMarkerFile);
    auto session = fixture.session();
    session->startSession();
    EXPECT_FALSE(fixture.exists(addin::testing::TraceFile));
    EXPECT_EQ(accountsFolders(*session), 0);
    EXPECT_FALSE(toolbar(*session));
    EXPECT_FALSE(fixture.exists("D:\\ORVAKPST.TXT"));
    session->endSession();
}

// A No to the welcome leaves the marker in place, so the question comes back on the next start.
TEST(AddInStartUp, AnsweringNoToTheWelcomeLeavesTheAddInInactive) {
    AddInFixture fixture;
    expectWelcome(fixture, ui::vbNo);
    auto session = fixture.session();
    session->startSession();
    EXPECT_FALSE(fixture.exists(addin::testing::TraceFile));
    EXPECT_FALSE(toolbar(*session));
    EXPECT_TRUE(fixture.exists(addin::testing::FirstStartMarkerFile));
    session->endSession();
}

// A first session creates the profile; then the database file is emptied and a text file padded to
// over 4 KB is written to get the engine's message.
TEST(AddInStartUp, AnEmptyDatabaseFileIsReportedAsNoDatabaseAndStaysEmpty) {
    AddInFixture fixture;
    expectWelcome(fixture, ui::vbYes);
    {
        auto first = fixture.session();
        first->startSession();
        EXPECT_TRUE(first->endSession());
    }
    fixture.write("D:\\Data\\Quillmark.MDB", "");
    fixture.write("D:\\notes.txt", "These are notes, not a database." + std::string(4096, 'x'));
    std::string engineMessage;
    try {
        // Opening a non-database file through the same engine captures the exact error text the
        // add-in is expected to show for the empty database.
        dao::OpenDatabase(win::installation().resolve("D:\\notes.txt"), false, false, ";pwd =any1234");
    } catch (const runtime::RuntimeError& e) {
        engineMessage = e.description();
    }
    // The box text must equal the captured engine message, and the empty file must stay zero
    // bytes, so start-up neither repairs nor replaces it.
    fixture.user().expectBox({engineMessage, ui::vbOK, "Quillmark", ui::vbOKOnly});
    auto session = fixture.session();
    session->startSession();
    EXPECT_EQ(std::filesystem::file_size(win::installation().resolve("D:\\Data\\Quillmark.MDB")), 0u);
    session->endSession();
}

TEST(AddInStartUp, AFirstStartWhoseMarkerNamesNoDriveSaysSoAndChangesNothing) {
    AddInFixture fixture;
    const std::string configuration = fixture.read(addin::testing::ConfigurationFile);
    fixture.write(addin::testing::FirstStartMarkerFile, std::string("\x8f\x02\xe9Q\xff\x00\x13\xc4", 8));
    // The marker's contents give no drive, so only the drive message is shown, and the
    // configuration, marker and absence of a trace all stay as they were.
    fixture.user().expectBox({addin::testing::MarkerWithoutDriveMessage, ui::vbOK, "Quillmark", ui::vbOKOnly});
    auto session = fixture.session();
    session->startSession();
    EXPECT_EQ(fixture.read(addin::testing::ConfigurationFile), configuration);
    EXPECT_TRUE(fixture.exists(addin::testing::FirstStartMarkerFile));
    EXPECT_FALSE(fixture.exists(addin::testing::TraceFile));
    EXPECT_FALSE(toolbar(*session));
    session->endSession();
}

TEST(AddInStartUp, AccountsFolderMadeEarlierButMissingShowsTheSynchroniseMessageAndNothingElse) {
    AddInFixture fixture;
    fixture.remove(addin::testing::FirstStartMarkerFile);
    // Local drive C: with the marker gone and the text file present describes a profile set up
    // before whose accounts folder has not yet been synchronised.
    fixture.write(addin::testing::ConfigurationFile,
                  "[LOCAL DRIVE]\r\nC:\r\n[BRANVEL DRIVE]\r\nD:\r\n[DATABASE]\r\n0\r\n[REGISTERED USERS]\r\nSales Person\r\n");
    fixture.write("D:\\ORVAKPST.TXT", "Done\r\n");
    fixture.user().expectBox(
        {"QUILLMARK ACCOUNTS folder has to be synchronized. If you are connected to your mail server now please ensure "
         "that these folders are available for offline use and restart Outlook to enable access to the newly created "
         "folders.",
         ui::vbOK, "Quillmark", ui::vbOKOnly});
    auto session = fixture.session();
    session->startSession();
    EXPECT_FALSE(toolbar(*session));
    EXPECT_EQ(accountsFolders(*session), 0);
    for (const auto& name : firstGroupShortcuts(*session)) EXPECT_NE(name, "Quillmark");
    EXPECT_FALSE(session->application()->commandBars()->findByCaption("Synchronise with Quillmark"));
    const Lines trace = fixture.trace();
    // The check needs at least three lines because it reads the third-last and second-last lines:
    // first the shortcut removal, then the closing of objects.
    ASSERT_GE(trace.size(), 3u);
    EXPECT_EQ(trace[trace.size() - 3], "Removed Quill Mark Shortcut.");
    EXPECT_EQ(trace[trace.size() - 2], "Closing all the objects since folders are not synchronised.");
    session->endSession();
}

TEST(AddInStartUp, ClientStartedWithoutAWindowLeavesNoTrace) {
    AddInFixture fixture;
    // session(false) starts the client without a window; the add-in then skips start-up, leaving
    // the marker and writing no trace.
    auto session = fixture.session(false);
    session->startSession();
    EXPECT_FALSE(fixture.exists(addin::testing::TraceFile));
    EXPECT_TRUE(fixture.exists(addin::testing::FirstStartMarkerFile));
    session->endSession();
}

// A contact-flag file left from an earlier session is deleted at start-up, and the deletion is
// traced.
TEST(AddInStartUp, AStaleContactFlagIsRemoved) {
    AddInFixture fixture;
    expectWelcome(fixture, ui::vbYes);
    fixture.write("D:\\CallContact.txt", "");
    auto session = fixture.session();
    session->startSession();
    EXPECT_FALSE(fixture.exists("D:\\CallContact.txt"));
    const Lines trace = fixture.trace();
    EXPECT_NE(std::find(trace.begin(), trace.end(), "Deleted Contact Flag."), trace.end());
    session->endSession();
}

TEST(AddInCommands, ProcessMailsStandsAsideWhileTheSynchroniserRuns) {
    AddInFixture fixture;
    expectWelcome(fixture, ui::vbYes);
    std::vector<addin::MailPass> passes;
    // The runner replaces the real mail pass for the life of this scope and only records which
    // pass each call asked for.
    addin::ScopedMailPassRunner runner([&](const auto&, const auto&, addin::MailPass pass) { passes.push_back(pass); });
    auto session = fixture.session();
    session->startSession();
    // Start-up itself runs one Arrival pass before any button is clicked.
    ASSERT_EQ(passes, std::vector<addin::MailPass>{addin::MailPass::Arrival}) << "the start-up pass";

    // While synchronisingNow is set, Process Mails does nothing, so the list stays at the one
    // start-up pass.
    addin::addInState().synchronisingNow = true;
    session->click("Process Mails");
    EXPECT_EQ(passes.size(), 1u);

    addin::addInState().synchronisingNow = false;
    session->click("Process Mails");
    EXPECT_EQ(passes, (std::vector<addin::MailPass>{addin::MailPass::Arrival, addin::MailPass::Command}));
    session->endSession();
}

// Clicking buttons whose component is not built must leave synchronisingNow false and return
// without raising.
TEST(AddInCommands, CommandsWhoseComponentIsNotBuiltFailQuietly) {
    AddInFixture fixture;
    expectWelcome(fixture, ui::vbYes);
    auto session = fixture.session();
    session->startSession();
    session->click("Synchronise with Quillmark");
    EXPECT_FALSE(addin::addInState().synchronisingNow);
    session->click("Associate Documents");
    session->endSession();
}

TEST(AddInCommands, TheCreateButtonsOpenTheirFormsWhereTheItemsBelong) {
    AddInFixture fixture;
    expectWelcome(fixture, ui::vbYes);
    auto session = fixture.session();
    session->startSession();
    struct Case {
        const char* button;
        const char* folder;
        // Pointer to the AddInState flag the button sets, read back after the click through .* on
        // the shared state.
        bool addin::AddInState::*mark;
        // The account, contact and activity forms take their mark down as they open; the others keep it.
        bool markKept;
    };
    for (const auto& c : {Case{"Account", "Quillmark Accounts", &addin::AddInState::createAccountMark, false},
                          Case{"Contact", "Contacts", &addin::AddInState::createContactMark, false},
                          Case{"Activity", "Calendar", &addin::AddInState::createActivityMark, false},
                          Case{"Task", "Tasks", &addin::AddInState::taskFromToolbar, true}}) {
        session->click(c.button);
        auto window = session->application()->activeInspector();
        ASSERT_TRUE(window) << c.button;
        EXPECT_EQ(window->currentItem()->parent()->name(), c.folder) << c.button;
        // The account, contact and activity forms clear their flag as they open, so false is
        // expected; the task flag stays true until the task is saved.
        EXPECT_EQ(addin::addInState().*c.mark, c.markKept) << c.button;
        EXPECT_EQ(ui::desktop().mousePointer(), ui::vbDefault);
        session->close(window);
    }
    session->endSession();
}

}  // namespace
