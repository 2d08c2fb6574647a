// Tasks and notes as a person keeps them: tasks tied to the contacts and accounts they link, the
// toolbar's New Task with its start, duration and calendar entry, deleting either with Yes and No,
// and notes tied to an account or contact once per change.
#include "addin/tests/item_fixture.h"

#include "addin/addin_state.h"

#include "dialogs/notesdlg/qm_notes.h"
#include "dialogs/taskprops/ex_task.h"
#include "controls/namectl/qm_name.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/links.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/session/inspector.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/datetime.h"
#include "platform/ui/buttons.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/form.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/text_box.h"

#include <gtest/gtest.h>

#include <functional>

namespace addin::testing {
namespace {

using outlook::DefaultFolder;

// Text of the Yes/No box the add-in shows before a task or its calendar entry is deleted.
constexpr const char* DeleteQuestion = "Are you sure that you want to permanently delete the selected item(s)?";
// Task rows in the audit table, ordered by contact and then account, so a row with an empty
// contact, such as an account's, sorts first.
constexpr const char* TaskRows = "select ContactID, Contact, AccountID, Account, Summary, Date, TaskID from QMAUDIT "
                                 "where Type = 'TASK' order by Contact, Account";

// What the person does in "Task Properties": the start date picked, the duration typed in a unit.
struct Times {
    // Start date chosen in the picker; the start time is left as the window fills it in, 09:30 in
    // these tests.
    runtime::DateValue date;
    // Typed as text into the duration box, in the unit chosen below; for example "2" with "hours"
    // is stored as 120 minutes.
    std::string duration;
    std::string unit;
};

// Combines gtest's fixture with ItemFixture. The constructor registers the task and notes dialog
// classes, which must happen before any window of theirs is expected.
class TaskNoteItems : public ::testing::Test, public ItemFixture {
protected:
    TaskNoteItems() {
        taskprops::registerExTaskClass();
        notesdlg::registerNotesClass();
        // One account with an apostrophe in its name, to exercise SQL quoting, and two contacts;
        // their codes are read once for use in the expected rows.
        oneil = enterAccount("O'Neil Ltd");
        ann = enterContact("Ann", "Lee");
        bo = enterContact("Bo", "Lund");
        accountId = code(*oneil, "Account Code");
        annId = code(*ann, "Contact Code");
        boId = code(*bo, "Contact Code");
    }
    outlook::FolderPtr folder(DefaultFolder number) { return session().store()->getDefaultFolder(number); }
    outlook::FolderPtr calendar() { return folder(DefaultFolder::Calendar); }
    // Number of items now in a default folder, used to check that deleted items did not stay
    // anywhere.
    std::size_t countIn(DefaultFolder number) { return folder(number)->items()->count(); }
    // A plain task, from the mail client's own New.
    outlook::InspectorPtr plainTask(const std::string& subject) {
        auto window = session().compose(outlook::ItemType::Task);
        session().type(window, "Subject", subject);
        return window;
    }
    // The toolbar's New Task.
    outlook::InspectorPtr toolbarTask(const std::string& subject) {
        // Clicking the toolbar's Task button sets taskFromToolbar, which makes the next save ask
        // for times and make a calendar entry.
        session().click("Task");
        auto window = session().application()->activeInspector();
        session().type(window, "Subject", subject);
        return window;
    }
    // Adds each item as a link of the window's current task, in the given order, which is the
    // order links()->remove(1) later removes them in.
    static void link(const outlook::InspectorPtr& window, const std::vector<outlook::ItemPtr>& items) {
        for (const auto& item : items) window->currentItem()->links()->add(item);
    }
    // The next save asks for the times; `shown` checks what the window shows first.
    void expectTimes(const Times& times, const std::function<void(ui::Form&)>& shown = {}) {
        // Registers a handler for the next "Task Properties" window. The optional check runs
        // first, so it sees the values the window was filled with.
        user().expectWindow("Task Properties", [times, shown](ui::Form& w) {
            if (shown) shown(w);
            w.get<ui::DTPicker>("Stdt__Pkr").pick(times.date);
            auto& duration = w.get<ui::TextBox>("Dura__Txt");
            // The box is cleared and focused before typing, so the typed duration replaces the
            // pre-filled one rather than adding to it.
            duration.setText("");
            duration.setFocus();
            duration.type(times.duration);
            w.get<ui::ComboBox>("Unit__Com").choose(times.unit);
            w.get<ui::CommandButton>("Okay__Cmd").click();
        });
    }
    // The calendar entry of a task, by its code; fails unless there is exactly one.
    outlook::ItemPtr entryOf(const outlook::ItemPtr& task) {
        // Looks the entry up in Calendar by the task's Task Code; an EXPECT rather than an ASSERT
        // lets callers still get null back on zero matches.
        auto found = folder(DefaultFolder::Calendar)->items()->restrict("[Task Code] = \"" + code(*task, "Task Code") + "\"");
        EXPECT_EQ(found->count(), 1u);
        return found->count() ? found->item(1) : nullptr;
    }
    static std::vector<std::string> linkNames(const outlook::Item& item) {
        std::vector<std::string> names;
        for (const auto& link : item.links()->list()) names.push_back(link->name());
        return names;
    }
    // A new-task-path task linked to Ann and Bo, 90 minutes of work, started on 15 January.
    outlook::ItemPtr calendarTask() {
        auto window = toolbarTask("Call O'Neil");
        link(window, {ann, bo});
        session().type(window, "TotalWork", 90);
        // Worked case: 90 minutes of total work become 2 hours chosen in the window, so the task
        // ends with 120 minutes starting 15/01/2002 at 09:30.
        expectTimes({.date = runtime::dateSerial(2002, 1, 15), .duration = "2", .unit = "hours"});
        const auto task = window->currentItem();
        session().press(window, "Save and Close");
        return task;
    }
    void expectDeleteQuestion(int answer) {
        // Queues the delete question with the given answer; it must be queued before each delete,
        // since every delete asks once.
        user().expectBox({.text = DeleteQuestion, .answer = answer, .caption = "Quillmark", .buttons = ui::vbYesNo});
    }
    void deleteInView(const outlook::ItemPtr& item) {
        // Switches the view to the item's folder first, so the delete goes through the view the
        // add-in watches.
        session().switchFolder(item->parent());
        session().deleteItem(item);
    }
    // The next change of a note opens "Note Attachment": the person picks the type and the name.
    void expectAttachment(const std::string& title, const std::string& type, const std::string& name) {
        // Registers a handler for the next window with this title; the note's save opens it.
        user().expectWindow(title, [type, name](ui::Form& w) {
            w.get<ui::ComboBox>("Type__Com").choose(type);
            auto& picker = w.get<namectl::QMName>("Srch__Txt");
            // The name box is typed into and then left with Tab, so the picker resolves the name
            // before OK is clicked.
            picker.nameBox().setFocus();
            picker.nameBox().type(name);
            w.pressTab();
            w.get<ui::CommandButton>("Okay__Cmd").click();
        });
    }

    outlook::ItemPtr oneil, ann, bo;
    std::string accountId, annId, boId;
};

TEST_F(TaskNoteItems, APlainTaskWithoutLinksChangesNothingAndItsStartDateNoneBecomesToday) {
    auto window = plainTask("Water the plants");
    EXPECT_TRUE(session().save(window));
    const auto task = window->currentItem();
    // A task saved with no start date gets the fixture's today, 31/12/2001, and without links gets
    // no Task Code, no audit row and no calendar entry.
    EXPECT_EQ(runtime::toText(task->get("StartDate")), "31/12/2001");
    EXPECT_EQ(code(*task, "Task Code"), "");
    EXPECT_TRUE(rows("select * from QMAUDIT").empty());
    EXPECT_EQ(countIn(DefaultFolder::Calendar), 0u);
    session().close(window);
}

TEST_F(TaskNoteItems, LinkedContactsAndAccountsGetOneRowEachAndLoseItWhenUnlinked) {
    auto window = plainTask("Send O'Neil's \"price\" list");
    // Links in the order Ann, O'Neil, Bo; a link to an account gives a row with only the account
    // columns filled, and a contact link only the contact columns.
    link(window, {ann, oneil, bo});
    EXPECT_TRUE(session().save(window));
    const auto task = window->currentItem();
    const std::string taskCode = code(*task, "Task Code");
    EXPECT_FALSE(taskCode.empty());
    const std::string summary = "Send O'Neil's \"price\" list";
    EXPECT_EQ(rows(TaskRows), (Rows{{"", "", accountId, "O'Neil Ltd", summary, "31/12/2001", taskCode},
                                    {annId, "Ann Lee", "", "", summary, "31/12/2001", taskCode},
                                    {boId, "Bo Lund", "", "", summary, "31/12/2001", taskCode}}));
    EXPECT_EQ(task->text("Subject"), summary) << "the task keeps its subject as typed";

    // Index 1 is Ann, the first link added; each save then drops only the row of the removed link.
    task->links()->remove(1);
    EXPECT_TRUE(session().save(window));
    EXPECT_EQ(rows(TaskRows), (Rows{{"", "", accountId, "O'Neil Ltd", summary, "31/12/2001", taskCode},
                                    {boId, "Bo Lund", "", "", summary, "31/12/2001", taskCode}}));
    task->links()->remove(1);
    EXPECT_TRUE(session().save(window));
    EXPECT_EQ(rows(TaskRows), (Rows{{boId, "Bo Lund", "", "", summary, "31/12/2001", taskCode}}));
    task->links()->remove(1);
    EXPECT_TRUE(session().save(window));
    EXPECT_TRUE(rows(TaskRows).empty());
    // With every link gone, all rows are gone, but the Task Code stays on the task.
    EXPECT_EQ(code(*task, "Task Code"), taskCode);
    session().close(window);
}

TEST_F(TaskNoteItems, ALinkMakesNoRowWhenTheContactHasNoRowOrItsRowNamesAnotherItem) {
    // A contact's link makes a row only if that contact has a QMCONTACT row whose EntryId names
    // this contact; either change to Bo leaves only Ann's row.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"no row", "delete from QMCONTACT where ContactId = '" + boId + "'"},
        {"another item", "update QMCONTACT set EntryId = 'elsewhere' where ContactId = '" + boId + "'"},
    };
    for (const auto& [why, change] : cases) {
        // The audit table is emptied for each case, so the check sees only the rows of that case's
        // save.
        database().Execute("delete from QMAUDIT");
        database().Execute(change);
        auto window = plainTask("Visit");
        link(window, {bo, ann});
        EXPECT_TRUE(session().save(window)) << why;
        EXPECT_EQ(rows("select ContactID from QMAUDIT"), (Rows{{annId}})) << why;
        session().close(window);
    }
}

TEST_F(TaskNoteItems, TheToolbarsNewTaskAsksForItsTimesAndMakesOneCalendarEntryThatFollowsLaterSaves) {
    auto window = toolbarTask("Call O'Neil");
    link(window, {ann, bo});
    session().type(window, "TotalWork", 90);
    expectTimes({.date = runtime::dateSerial(2002, 1, 15), .duration = "2", .unit = "hours"}, [](ui::Form& w) {
        // The window first shows the task's own values: 90 minutes rounded to "2" hours, and today
        // as start.
        EXPECT_EQ(w.get<ui::TextBox>("Dura__Txt").text(), "2") << "90 minutes are shown as 2 hours";
        EXPECT_EQ(w.get<ui::ComboBox>("Unit__Com").text(), "hours");
        EXPECT_EQ(runtime::toText(w.get<ui::DTPicker>("Stdt__Pkr").value()), "31/12/2001");
    });
    EXPECT_TRUE(session().save(window));
    const auto task = window->currentItem();
    EXPECT_FALSE(addInState().taskFromToolbar);
    const std::string taskCode = code(*task, "Task Code");
    const auto entry = entryOf(task);
    ASSERT_TRUE(entry);
    EXPECT_EQ(code(*entry, "Activity Code"), code(*task, "Activity Code"));
    EXPECT_FALSE(code(*task, "Activity Code").empty());
    // Task Duration, Task StTime, TotalWork and StartDate all follow the times chosen, 120 minutes
    // from 09:30 on 15/01/2002.
    EXPECT_EQ(code(*task, "Task Duration") + "/" + code(*task, "Task StTime") + "/" + task->text("TotalWork") + "/" +
                  task->text("StartDate"),
              "120/09:30/120/15/01/2002");
    EXPECT_EQ(entry->text("Subject") + "/" + entry->text("Duration") + "/" + entry->text("Start"),
              "Call O'Neil/120/15/01/2002 09:30");
    EXPECT_EQ(linkNames(*entry), (std::vector<std::string>{"Ann Lee", "Bo Lund"}));
    EXPECT_EQ(rows(TaskRows), (Rows{{annId, "Ann Lee", "", "", "Call O'Neil", "15/01/2002", taskCode},
                                    {boId, "Bo Lund", "", "", "Call O'Neil", "15/01/2002", taskCode}}));

    session().type(window, "Subject", "Call Ann");
    // Removing link 2 drops Bo, so after the next save only Ann's row stays.
    task->links()->remove(2);
    expectTimes({.date = runtime::dateSerial(2002, 1, 20), .duration = "45", .unit = "minutes"}, [](ui::Form& w) {
        // The window now shows the saved 120 minutes as "2" and the saved date and time; choosing
        // 45 minutes then gives duration 45.
        EXPECT_EQ(w.get<ui::TextBox>("Dura__Txt").text(), "2");
        EXPECT_EQ(runtime::toText(w.get<ui::DTPicker>("Stdt__Pkr").value()), "15/01/2002");
        EXPECT_EQ(w.get<ui::TextBox>("Sttm__Txt").text(), "09:30");
    });
    session().press(window, "Save and Close");
    // The later save updates the same calendar entry instead of making a second one.
    ASSERT_EQ(entryOf(task), entry);
    EXPECT_EQ(entry->text("Subject") + "/" + entry->text("Duration") + "/" + entry->text("Start"),
              "Call Ann/45/20/01/2002 09:30");
    EXPECT_EQ(code(*task, "Task Duration") + "/" + task->text("StartDate"), "45/20/01/2002");
    EXPECT_EQ(rows(TaskRows), (Rows{{annId, "Ann Lee", "", "", "Call Ann", "20/01/2002", taskCode}}));
}

TEST_F(TaskNoteItems, OpeningTheCalendarEntryOfATaskOpensTheTaskInstead) {
    const auto task = calendarTask();
    const auto entry = entryOf(task);
    session().switchFolder(calendar());
    // Opening the entry from the calendar view shows the task instead; the entry's own window is
    // either never returned or already closed.
    const auto opened = session().open(entry);
    EXPECT_TRUE(!opened || !opened->isOpen());
    const auto window = session().application()->activeInspector();
    ASSERT_TRUE(window && window->isOpen());
    EXPECT_EQ(window->currentItem(), task);
    EXPECT_FALSE(addInState().taskOnCalendarPending);
    session().close(window);
    // Closing the task after this redirect writes no LINK rows.
    EXPECT_EQ(rows("select count(*) from QMAUDIT where CallorType = 'LINK'"), (Rows{{"0"}}));
}

// A toolbar task with no links still keeps one row of its own, with empty contact and account
// columns, updated in place by each save.
TEST_F(TaskNoteItems, ANewTaskWithoutLinksKeepsOneRowOfItsOwnThatFollowsItsSubjectAndDate) {
    auto window = toolbarTask("Plan the week");
    expectTimes({.date = runtime::dateSerial(2002, 1, 2), .duration = "30", .unit = "minutes"});
    EXPECT_TRUE(session().save(window));
    const auto task = window->currentItem();
    const std::string taskCode = code(*task, "Task Code");
    EXPECT_EQ(rows(TaskRows), (Rows{{"", "", "", "", "Plan the week", "02/01/2002", taskCode}}));
    session().type(window, "Subject", "Plan the month");
    expectTimes({.date = runtime::dateSerial(2002, 1, 3), .duration = "30", .unit = "minutes"});
    EXPECT_TRUE(session().save(window));
    EXPECT_EQ(rows(TaskRows), (Rows{{"", "", "", "", "Plan the month", "03/01/2002", taskCode}}));
    // The calendar entry moves with the new date and keeps the 09:30 start.
    EXPECT_EQ(entryOf(task)->text("Start"), "03/01/2002 09:30");
    session().close(window);
}

TEST_F(TaskNoteItems, DeletingATaskOrItsCalendarEntryAsksAndNoBringsItBackWhileYesTakesBothAndTheRows) {
    // The same steps are run once deleting the task and once deleting its calendar entry.
    for (const bool fromCalendar : {false, true}) {
        database().Execute("delete from QMAUDIT");
        const auto task = calendarTask();
        const auto entry = entryOf(task);
        const auto deleted = fromCalendar ? entry : task;
        const auto home = folder(fromCalendar ? DefaultFolder::Calendar : DefaultFolder::Tasks);

        // Answering No puts the deleted item back in its own folder; both items and all rows,
        // still under the task's entry id, remain.
        expectDeleteQuestion(ui::vbNo);
        deleteInView(deleted);
        EXPECT_EQ(deleted->parent()->id(), home->id()) << fromCalendar;
        EXPECT_EQ(countIn(DefaultFolder::Tasks) + countIn(DefaultFolder::Calendar), 2u) << fromCalendar;
        EXPECT_EQ(rows("select distinct EntryID from QMAUDIT"), (Rows{{task->entryId()}}))
            << "the rows follow the task wherever it went back to";

        // Answering Yes removes the task and its entry from Tasks, Calendar and Deleted Items, and
        // removes every audit row.
        expectDeleteQuestion(ui::vbYes);
        deleteInView(deleted);
        EXPECT_EQ(countIn(DefaultFolder::Tasks) + countIn(DefaultFolder::Calendar) + countIn(DefaultFolder::DeletedItems), 0u)
            << fromCalendar;
        EXPECT_TRUE(rows("select * from QMAUDIT").empty()) << fromCalendar;
    }
}

TEST_F(TaskNoteItems, ANoteAttachedToAnAccountAndThenToAContactKeepsOneHistoryRowAndItsText) {
    auto note = folder(DefaultFolder::Notes)->items()->add();
    note->set("Body", "Ann's order");
    // The window title carries the body's start: "Ann's order" fits whole, while "Ann's second
    // order" is cut to "Ann's second or", 15 characters.
    expectAttachment("Note Attachment - Ann's order", "Account", "O'Neil");
    note->save();
    const std::string entryId = note->entryId();
    EXPECT_EQ(rows("select Entryid, Type, NameId from QMNOTES"), (Rows{{entryId, "Account", accountId}}));

    note->set("Body", "Ann's second order");
    // Re-attaching the note replaces its one QMNOTES row rather than adding a second.
    expectAttachment("Note Attachment - Ann's second or", "Contact", "Ann");
    note->save();
    EXPECT_EQ(rows("select Entryid, Type, NameId from QMNOTES"), (Rows{{entryId, "Contact", annId}}));
    EXPECT_EQ(rows("select EntryId, Type, Account, AccountID, Contact, ContactID, Summary, Date from QMAUDIT"),
              (Rows{{entryId, "NOTE", "O'Neil Ltd", accountId, "Ann Lee", annId, "Ann s second order", "31/12/2001"}}));
    EXPECT_EQ(note->text("Body"), "Ann's second order") << "the note keeps its text as written";
}

// A note with no body opens the window with the bare title; choosing the do-not-attach button
// writes neither a notes row nor an audit row.
TEST_F(TaskNoteItems, ANoteWithoutTextOpensThePlainWindowAndDoNotAttachWritesNothing) {
    user().expectWindow("Note Attachment", [](ui::Form& w) { w.get<ui::CommandButton>("Dnat__Cmd").click(); });
    auto note = folder(DefaultFolder::Notes)->items()->add();
    note->save();
    EXPECT_TRUE(rows("select * from QMNOTES").empty());
    EXPECT_TRUE(rows("select * from QMAUDIT").empty());
}

}  // namespace
}  // namespace addin::testing
