// The main window as the add-in watches it: folder switches, table-view edits, second windows,
// and what deleting and restoring items in the folder views does to their rows.
#include "addin/tests/item_fixture.h"

#include "addin/addin_state.h"
#include "addin/explorer_bas.h"

#include "db/sql_text.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/session/command_bars.h"
#include "platform/outlook/session/explorer.h"
#include "platform/outlook/session/outlook_bar.h"
#include "platform/outlook/user_properties.h"
#include "platform/runtime/error.h"
#include "platform/ui/message_box.h"

#include <gtest/gtest.h>

namespace addin::testing {
namespace {

using outlook::DefaultFolder;
using db::sqlText;

// The question asked before an item that has rows is deleted for good. Tests answer it through
// expectDeleteQuestion.
constexpr const char* DeleteQuestion = "Are you sure that you want to permanently delete the selected item(s)?";

// The fixture's helpers build items with user-property codes and matching database rows, then
// delete or restore them in the folder views as a person would.
class ExplorerWatcher : public ::testing::Test, public ItemFixture {
protected:
    outlook::FolderPtr folder(DefaultFolder number) { return session().store()->getDefaultFolder(number); }
    // Queues the Yes/No box with the given answer. It must be called before the action that shows
    // the box.
    void expectDeleteQuestion(int answer) {
        user().expectBox({.text = DeleteQuestion, .answer = answer, .caption = "Quillmark", .buttons = ui::vbYesNo});
    }
    // Deleted in its folder's view, as a person selects it and presses Delete.
    void deleteInView(const outlook::ItemPtr& item) {
        // Switching to the item's own folder first makes the delete happen in that folder's view.
        session().switchFolder(item->parent());
        session().deleteItem(item);
    }
    // Restores the item by dragging it out of Deleted Items into the given folder.
    void restoreInView(const outlook::ItemPtr& item, const outlook::FolderPtr& to) {
        session().switchFolder(folder(DefaultFolder::DeletedItems));
        session().drop(item, to);
    }
    outlook::ItemPtr itemWithCode(DefaultFolder in, const std::string& subject,
                                  const std::vector<std::pair<std::string, std::string>>& codes) {
        auto item = folder(in)->items()->add();
        item->set("Subject", subject);
        // Each pair becomes a user property holding its value, and the item is saved once after
        // all are added.
        for (const auto& [name, value] : codes) item->userProperties()->add(name)->setValue(value);
        item->save();
        return item;
    }
    // An activity as its window leaves it: the appointment with its code, its row and its history row.
    outlook::ItemPtr activity(const std::string& code, const std::string& subject) {
        auto item = itemWithCode(DefaultFolder::Calendar, subject, {{"Activity Code", code}});
        // Both rows key on the item's entry ID, and QMACTIVITY also holds the code as AuditNumber,
        // so the rows can be found from the item when it is deleted.
        database().Execute("insert into QMACTIVITY (AuditNumber, Entryid, Account) values (" + sqlText(code) + ", " +
                           sqlText(item->entryId()) + ", 'Kestrel Mills')");
        database().Execute("insert into QMAUDIT (EntryId, Type, Summary) values (" + sqlText(item->entryId()) +
                           ", 'ACTIVITY', " + sqlText(subject) + ")");
        return item;
    }
    std::size_t countIn(DefaultFolder number) { return folder(number)->items()->count(); }
};

TEST_F(ExplorerWatcher, TheHomePageShortcutLeavesANonFolderMarkAndTheShutdownSwitchesBackToContacts) {
    const auto window = session().mainWindow();
    // Opening the accounts shortcut leaves the flag clear.
    EXPECT_TRUE(session().openShortcut("Quillmark Accounts"));
    EXPECT_FALSE(addInState().explorerOnNonFolder);
    // The home-page shortcut shows no folder, so currentFolder is null and explorerOnNonFolder is
    // set.
    EXPECT_TRUE(session().openShortcut("Quillmark"));
    EXPECT_TRUE(addInState().explorerOnNonFolder);
    EXPECT_EQ(window->currentFolder(), nullptr);

    // Ending the session switches the window back to Contacts rather than leaving it on no folder.
    ASSERT_TRUE(session().endSession());
    ASSERT_NE(window->currentFolder(), nullptr);
    EXPECT_EQ(window->currentFolder()->name(), "Contacts");
}

TEST_F(ExplorerWatcher, AFolderNamedLikeTheSynchronisersBackupCannotBeOpened) {
    // A name beginning "ContactsBackup" is refused in any letter case, even with more text after
    // it, while "Contacts Backup" with a blank opens. A refused switch leaves the window on
    // Contacts, which each case selects first.
    const struct {
        const char* name;
        bool opens;
    } cases[] = {{"ContactsBackup", false}, {"ContactsBackup2", false}, {"contactsbackup old", false},
                 {"Contacts Backup", true}};
    for (const auto& c : cases) {
        const auto backup = contacts()->folders()->add(c.name, DefaultFolder::Contacts);
        session().switchFolder(contacts());
        EXPECT_EQ(session().switchFolder(backup), c.opens) << c.name;
        EXPECT_EQ(session().mainWindow()->currentFolder()->name(), c.opens ? c.name : "Contacts") << c.name;
    }
}

TEST_F(ExplorerWatcher, ATableViewEditOfAnAccountsNameAndCodesIsPutBack) {
    const auto item = enterAccount("Kestrel Mills");
    const std::string id = code(*item, "Account Code");
    session().switchFolder(accounts());
    session().select({item});
    // Selecting the account in the view records its code in the add-in state.
    EXPECT_EQ(addInState().currentAccountCode, id);
    // Each view edit is accepted. FileAs, Account Name and Account Code are then put back to their
    // stored values, while the telephone number is kept and reaches the row.
    EXPECT_TRUE(session().editInView("FileAs", "Renamed In The View"));
    EXPECT_TRUE(session().editInView("Account Name", "Renamed"));
    EXPECT_TRUE(session().editInView("Account Code", "42"));
    EXPECT_TRUE(session().editInView("BusinessTelephoneNumber", "555-0199"));

    EXPECT_EQ(item->text("FileAs") + "/" + code(*item, "Account Name") + "/" + code(*item, "Account Code"),
              "Kestrel Mills/Kestrel Mills/" + id);
    EXPECT_EQ(rows("select AccountId, Account, BusinessTelephoneNumber from QMACCOUNT"),
              (Rows{{id, "Kestrel Mills", "555-0199"}}));
}

TEST_F(ExplorerWatcher, AnActivityDeletedAndKeptComesBackUnchangedAndOneConfirmedTakesItsRowsAlong) {
    const auto item = activity("4711", "Visit Kestrel");
    // Answering No keeps the item in Calendar with its subject and code, and nothing is left in
    // Deleted Items.
    expectDeleteQuestion(ui::vbNo);
    deleteInView(item);
    EXPECT_EQ(item->parent()->id(), folder(DefaultFolder::Calendar)->id());
    EXPECT_EQ(item->text("Subject") + "/" + code(*item, "Activity Code"), "Visit Kestrel/4711");
    EXPECT_EQ(countIn(DefaultFolder::DeletedItems), 0u);
    // The kept item has a new entry ID, and both the activity row and the history row are
    // rewritten to it.
    EXPECT_EQ(rows("select AuditNumber, Entryid, Account from QMACTIVITY"),
              (Rows{{"4711", item->entryId(), "Kestrel Mills"}}))
        << "the rows follow the item's new entry identifier";
    EXPECT_EQ(rows("select EntryId, Summary from QMAUDIT"), (Rows{{item->entryId(), "Visit Kestrel"}}));

    // Answering Yes removes the item from Calendar and Deleted Items alike, along with its
    // activity and history rows.
    expectDeleteQuestion(ui::vbYes);
    deleteInView(item);
    EXPECT_EQ(countIn(DefaultFolder::Calendar) + countIn(DefaultFolder::DeletedItems), 0u);
    EXPECT_TRUE(rows("select * from QMACTIVITY").empty());
    EXPECT_TRUE(rows("select * from QMAUDIT").empty());
}

TEST_F(ExplorerWatcher, ATaskDeletedAndKeptKeepsItsRowsAndOneConfirmedTakesItsCalendarEntryAlong) {
    const auto task = itemWithCode(DefaultFolder::Tasks, "Call Ann", {{"Task Code", "900"}});
    // Two calendar entries carry task codes. Only the entry whose Task Code matches the task's
    // belongs to it.
    itemWithCode(DefaultFolder::Calendar, "Call Ann", {{"Activity Code", "900"}, {"Task Code", "900"}});
    itemWithCode(DefaultFolder::Calendar, "Another task", {{"Activity Code", "901"}, {"Task Code", "901"}});
    database().Execute("insert into QMAUDIT (EntryId, Type, TaskId, Summary) values (" + sqlText(task->entryId()) +
                       ", 'TASK', '900', 'Call Ann')");

    // Answering No keeps the task in Tasks and its history row unchanged.
    expectDeleteQuestion(ui::vbNo);
    deleteInView(task);
    EXPECT_EQ(task->parent()->id(), folder(DefaultFolder::Tasks)->id());
    EXPECT_EQ(rows("select EntryId, TaskId from QMAUDIT"), (Rows{{task->entryId(), "900"}}));

    // Answering Yes deletes the task for good, its history row, and the calendar entry with the
    // matching Task Code. The other entry stays.
    expectDeleteQuestion(ui::vbYes);
    deleteInView(task);
    EXPECT_EQ(countIn(DefaultFolder::Tasks) + countIn(DefaultFolder::DeletedItems), 0u);
    ASSERT_EQ(countIn(DefaultFolder::Calendar), 1u);
    EXPECT_EQ(folder(DefaultFolder::Calendar)->items()->item(1)->text("Subject"), "Another task");
    EXPECT_TRUE(rows("select * from QMAUDIT").empty());
}

TEST_F(ExplorerWatcher, ATaskWithoutHistoryGoesForGoodWithoutAQuestion) {
    // The task has no history row, so no question is queued, and it goes from Tasks without
    // landing in Deleted Items.
    const auto task = itemWithCode(DefaultFolder::Tasks, "Plain", {{"Task Code", "902"}});
    deleteInView(task);
    EXPECT_EQ(countIn(DefaultFolder::Tasks) + countIn(DefaultFolder::DeletedItems), 0u);
}

TEST_F(ExplorerWatcher, ADeletedAccountKeepsItsRowUnsynchronisedAndFreesAllItsContacts) {
    const auto account = enterAccount("Kestrel Mills");
    const auto ann = enterContact("Ann", "Lee", "Kestrel");
    const auto jo = enterContact("Jo", "Smith", "Kestrel");
    const auto other = enterAccount("Other Ltd");
    const auto bo = enterContact("Bo", "Ek", "Other");
    const std::string otherId = code(*other, "Account Code");

    // The deleted account moves to Deleted Items. Its row stays but is marked unsynchronised (0),
    // while the other account's row keeps 1.
    deleteInView(account);
    EXPECT_EQ(account->parent()->id(), folder(DefaultFolder::DeletedItems)->id());
    EXPECT_EQ(rows("select Account, IsSynchronised from QMACCOUNT order by Account"),
              (Rows{{"Kestrel Mills", "0"}, {"Other Ltd", "1"}}));
    // Contacts of the deleted account lose AccountId and Account but stay synchronised. The
    // contact of the other account is untouched.
    EXPECT_EQ(rows("select Contact, AccountId, Account, IsSynchronised from QMCONTACT order by Contact"),
              (Rows{{"Ann Lee", "", "", "1"}, {"Bo Ek", otherId, "Other Ltd", "1"}, {"Jo Smith", "", "", "1"}}));
    // On the items too, Account Name and CompanyName are emptied only where the account was
    // deleted, and every contact ends saved.
    for (const auto& [contact, company] : {std::pair{ann, ""}, {jo, ""}, {bo, "Other Ltd"}}) {
        EXPECT_EQ(code(*contact, "Account Name") + "/" + contact->text("CompanyName"), std::string(company) + "/" + company)
            << contact->text("FullName");
        EXPECT_TRUE(contact->saved()) << contact->text("FullName");
    }
    EXPECT_EQ(code(*ann, "Account Code"), "");
    // The delete leaves no marker file behind.
    EXPECT_FALSE(exists("D:\\CallContact.txt"));
}

TEST_F(ExplorerWatcher, ADeletedAccountOrContactIsUnsynchronisedUntilItIsRestored) {
    const auto account = enterAccount("Kestrel Mills");
    const auto contact = enterContact("Ann", "Lee");
    const struct {
        outlook::ItemPtr item;
        outlook::FolderPtr home;
        std::string table;
    } cases[] = {{account, accounts(), "QMACCOUNT"}, {contact, contacts(), "QMCONTACT"}};
    for (const auto& c : cases) {
        // Once deleted, each kind of item has IsSynchronised 0. Restoring it to its home folder
        // sets it back to 1 and rewrites EntryId to the restored item's.
        deleteInView(c.item);
        EXPECT_EQ(rows("select IsSynchronised from " + c.table), (Rows{{"0"}})) << c.table;
        restoreInView(c.item, c.home);
        EXPECT_EQ(c.item->parent()->id(), c.home->id());
        EXPECT_EQ(rows("select EntryId, IsSynchronised from " + c.table), (Rows{{c.item->entryId(), "1"}})) << c.table;
    }
}

TEST_F(ExplorerWatcher, AContactAControlMadeGoesForGoodAndTakesTheMarkerAlong) {
    const auto contact = enterContact("Ann", "Lee");
    // With the marker present, the contact skips Deleted Items, the marker is removed, and the row
    // keeps IsSynchronised 1.
    write("D:\\CallContact.txt", "");
    deleteInView(contact);
    EXPECT_EQ(countIn(DefaultFolder::DeletedItems), 0u);
    EXPECT_FALSE(exists("D:\\CallContact.txt"));
    EXPECT_EQ(rows("select IsSynchronised from QMCONTACT"), (Rows{{"1"}}));
}

TEST_F(ExplorerWatcher, ADeletedNoteTakesTheRowsOfTheNoteSelectedLast) {
    const auto note = folder(DefaultFolder::Notes)->items()->add();
    note->set("Body", "Call back");
    note->save();
    const std::string entryId = note->entryId();
    database().Execute("insert into QMNOTES (Entryid, Type, NameId) values (" + sqlText(entryId) + ", 'C', '1005')");
    database().Execute("insert into QMAUDIT (EntryId, Type) values (" + sqlText(entryId) + ", 'NOTE')");
    // A history row under another entry ID survives, so the delete removes only rows keyed to the
    // deleted note, its QMNOTES row among them.
    database().Execute("insert into QMAUDIT (EntryId, Type) values ('another', 'NOTE')");
    deleteInView(note);
    EXPECT_TRUE(rows("select * from QMNOTES").empty());
    EXPECT_EQ(rows("select EntryId from QMAUDIT"), (Rows{{"another"}}));
}

TEST_F(ExplorerWatcher, ClosingOneOfTwoMainWindowsLeavesTheAddInRunning) {
    // Runs twice. The first pass closes the second window while it is active. The second pass
    // activates the start-up window first, so that window is the one closed.
    for (const bool watchedFirst : {false, true}) {
        const auto watched = session().mainWindow();
        session().openMainWindow();
        if (watchedFirst) watched->activate();
        session().closeMainWindow();
        EXPECT_TRUE(session().inSession());
        EXPECT_NE(addInState().main, nullptr);
        // The add-in keeps running and its toolbar stays whichever window closes. Only the
        // start-up window is in the watched list, so the count drops to 0 only when that window is
        // closed.
        EXPECT_NE(session().application()->commandBars()->findByCaption("Account"), nullptr) << "the toolbar stays";
        EXPECT_EQ(main().explorers().Count(), watchedFirst ? 0u : 1u) << "only the window of start-up is watched";
    }
    // Each pass opened one window and closed one, so one remains. Closing it ends the session.
    session().closeMainWindow();
    EXPECT_FALSE(session().inSession()) << "the last window ends the client";
}

TEST_F(ExplorerWatcher, TheLastWatchedWindowClosedShutsTheAddInDown) {
    // With a single main window, closing it ends the session and clears the add-in's main object.
    session().closeMainWindow();
    EXPECT_FALSE(session().inSession());
    EXPECT_EQ(addInState().main, nullptr);
}

TEST_F(ExplorerWatcher, TheExplorerListRemovesAnEntryOnlyWithItsOwnWrapper) {
    ExplorerBas list;
    // AddExpl hands out keys in order from 0, and Item looks an entry up by its key as text.
    const auto first = list.AddExpl(main(), nullptr);
    const auto second = list.AddExpl(main(), nullptr);
    EXPECT_EQ(first->Key(), 0);
    EXPECT_EQ(second->Key(), 1);
    EXPECT_EQ(list.Item("1"), second);
    try {
        // KillExpl checks that the wrapper given is the one stored under the key. A mismatch
        // raises runtime error 1 "Unexpected Error in KillExpl".
        list.KillExpl(0, second);
        ADD_FAILURE() << "a wrapper under another key was removed";
    } catch (const runtime::RuntimeError& error) {
        EXPECT_EQ(std::to_string(error.number()) + " " + error.description(), "1 Unexpected Error in KillExpl");
    }
    // Called with its own wrapper, the entry is removed: one entry is left and key "0" no longer
    // finds anything.
    list.KillExpl(0, first);
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.Item("0"), nullptr);
}

}  // namespace
}  // namespace addin::testing
