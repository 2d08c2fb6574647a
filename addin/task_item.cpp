// Task items in their windows: the save that ties a task to the contacts and accounts it links,
// gives it its code, and, for a task made with the toolbar's New Task, asks for its start and
// duration and keeps its calendar entry in step.
#include "addin/activity_rows.h"
#include "addin/addin_state.h"
#include "addin/item_records.h"
#include "addin/quill_orvak_class.h"
#include "addin/quill_orvak_ins.h"
#include "addin/task_rows.h"

#include "db/sql_text.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/links.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/session/inspector.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/skip.h"
#include "platform/runtime/text.h"
#include "platform/ui/desktop.h"
#include "platform/win/clock.h"

#include <set>
#include <vector>

namespace addin {

using runtime::skipErrors;
using runtime::Variant;
using db::sqlText;

namespace {

// Logged by both calendar paths when the default Calendar folder can't be had or no entry there
// carries the task's code; the save itself carries on.
constexpr const char* CalendarMissing = "Error in creating an activity in the calendar";

// Outlook's empty date ("None").
bool isNoDate(runtime::DateValue date) { return runtime::year(date) == 4501; }

// Joins the codes into the body of an SQL in(...) list, each passed through sqlText, with commas
// only between entries; an empty vector gives an empty string, so callers test for empty first.
std::string quotedList(const std::vector<std::string>& codes) {
    std::string list;
    for (const auto& code : codes) list += (list.empty() ? "" : ",") + sqlText(code);
    return list;
}

// The task's start time text read as the time of day, on its start date.
runtime::DateValue startOf(runtime::DateValue date, const std::string& time) {
    // Only the date part of the start date is kept, and the time of day from the text is laid on
    // it.
    runtime::DateValue at = runtime::datePart(date);
    // If the text doesn't convert to a time, the error is swallowed and the result stays at
    // midnight, e.g. "soon" on a start date gives 00:00 of that day.
    skipErrors([&] { at = runtime::makeDateTime(at, runtime::timePart(runtime::toDate(time))); });
    return at;
}

// A task's link to an account or contact item, by the code the item carries.
struct LinkedItems {
    // Each linked contact-class item lands in one list at most: its contact code if it has one,
    // else its account code; an item with neither code lands in neither.
    std::vector<std::string> contacts, accounts;
    // Entry IDs of linked items whose class is IPM.CONTACT, whether or not they carry a code;
    // tieParties matches table rows against these.
    std::set<std::string> entryIds;   // upper-cased
    // Every linked item that resolves, whatever its class; fillEntry links each one to the
    // calendar entry.
    std::vector<outlook::ItemPtr> items;
};

// A link whose item is null or throws is skipped on its own; a failure reading the link list keeps
// what was gathered up to that point.
LinkedItems linkedItems(const outlook::Item& task) {
    LinkedItems linked;
    skipErrors([&] {
        for (const auto& link : task.links()->list()) {
            skipErrors([&] {
                const auto item = link->item();
                if (!item) return;
                linked.items.push_back(item);
                // Only the exact class IPM.CONTACT counts, ignoring case, so items of any other
                // class add no code and no entry ID.
                if (runtime::ucase(item->messageClass()) != "IPM.CONTACT") return;
                linked.entryIds.insert(runtime::ucase(runtime::trim(item->entryId())));
                const std::string contact = userText(*item, ContactCodeProperty);
                if (!contact.empty()) {
                    linked.contacts.push_back(contact);
                    return;
                }
                const std::string account = userText(*item, AccountCodeProperty);
                if (!account.empty()) linked.accounts.push_back(account);
            });
        }
    });
    return linked;
}

// One save of one task window. run reads the task's stored codes and times, asks for new times,
// rewrites its history rows, then updates the calendar entry. The fields carry state between these
// steps, so a fresh object is made for each save.
class TaskSave {
public:
    TaskSave(QuillOrvakClass& main, outlook::ItemPtr task) : main_(main), task_(std::move(task)) {}
    void run();

private:
    bool hasTaskRows();
    void askTimes();
    void tieParties(const std::vector<std::string>& codes, const char* table, const char* key, const char* name);
    void newTaskPath();
    void followCalendar();
    void fillEntry(outlook::Item& entry);
    dao::Database& database() { return *main_.quill().database(); }

    QuillOrvakClass& main_;
    outlook::ItemPtr task_;
    // entryId_ is read after the first save; activityCode_ marks a task with a calendar entry;
    // taskCode_ is the key that entry is found by.
    std::string entryId_, activityCode_, taskCode_, startTime_;
    double duration_ = 0;
    runtime::DateValue startDate_{};
    // The toolbar's New Task flag, taken once at the start of run.
    bool pending_ = false;
    // Set by tieParties when it inserts a row; run uses it to give a plain task its task code.
    bool added_ = false;
    LinkedItems linked_;
};

// True when the entry has at least one TASK row; any database error counts as no rows.
bool TaskSave::hasTaskRows() {
    bool found = false;
    skipErrors([&] {
        auto rows = database().CreateSnapshot(taskRowsQuery(entryId_));
        found = !rows->Eof();
        rows->Close();
    });
    return found;
}

void TaskSave::run() {
    auto& state = addInState();
    // The shared flag is cleared only when the new-task path is taken.
    pending_ = state.taskFromToolbar;
    // Saving first gives a new task its entry ID, which every query below filters on.
    skipErrors([&] { task_->save(); });
    entryId_ = task_->entryId();
    double storedDuration = 0;
    std::string storedTime;
    skipErrors([&] {
        activityCode_ = userText(*task_, ActivityCodeProperty);
        taskCode_ = userText(*task_, TaskCodeProperty);
        storedDuration = runtime::val(userText(*task_, TaskDurationProperty));
        storedTime = userText(*task_, TaskStartTimeProperty);
    });
    linked_ = linkedItems(*task_);
    // Taken before anything is written, so it tells whether an earlier save already made rows.
    const bool rowsBefore = hasTaskRows();

    skipErrors([&] {
        // An empty start date becomes today, so the dialog and the rows always get a date.
        if (isNoDate(task_->get("StartDate").asDate())) task_->set("StartDate", win::today());
    });
    skipErrors([&] { startDate_ = runtime::datePart(task_->get("StartDate").asDate()); });
    double totalWork = 0;
    skipErrors([&] { totalWork = runtime::toDouble(task_->get("TotalWork")); });
    // Example: stored duration 0 and TotalWork 90 give 90, and an empty stored start time becomes
    // now. If rows existed before, the stored values win even when they are empty or 0.
    if (!activityCode_.empty() || pending_) {
        startTime_ = storedTime.empty() ? runtime::toText(win::timeOfDay()) : storedTime;
        duration_ = storedDuration != 0 ? storedDuration : totalWork;
        if (rowsBefore) {
            startTime_ = storedTime;
            duration_ = storedDuration;
        }
        // If the dialog fails, the defaults set above stay.
        skipErrors([&] { askTimes(); });
    } else {
        // A task with no activity code that didn't come from the toolbar takes now and TotalWork
        // without asking.
        startTime_ = runtime::toText(win::timeOfDay());
        duration_ = totalWork;
    }

    // The toolbar path needs its task code before tieParties runs, so new rows carry it.
    if (pending_ && taskCode_.empty()) skipErrors([&] { taskCode_ = main_.quill().newUniqueCode(); });
    const bool unlinked = linked_.contacts.empty() && linked_.accounts.empty();
    // This applies only to a task that had rows before and now links no contact or account code.
    if (rowsBefore && unlinked) {
        // A row that names a contact or an account goes; the calendar entry's own row stays.
        skipErrors([&] {
            database().Execute("Delete from qmAudit where EntryID = " + sqlText(entryId_) +
                               " and Type = 'TASK' and Not ((IsNull(ContactID) or ContactID = '' or ContactID = ' ') "
                               "and (IsNull(AccountID) or AccountID = '' or AccountID = ' '))");
        });
    }
    // A task with no earlier rows that links nothing skips tieParties, so no rows are made for it.
    if (rowsBefore || pending_ || !unlinked) {
        tieParties(linked_.contacts, "QMCONTACT", "ContactID", "Contact");
        tieParties(linked_.accounts, "QMACCOUNT", "AccountID", "Account");
    }
    // A plain task that just gained its first party row gets a task code here. The code is stamped
    // on the item and on every TASK row of the entry, including the rows just added without one.
    if (!pending_ && activityCode_.empty() && taskCode_.empty() && added_) {
        skipErrors([&] {
            taskCode_ = main_.quill().newUniqueCode();
            setUserText(*task_, TaskCodeProperty, taskCode_);
            task_->save();
            database().Execute("Update qmAudit set TASKID = " + sqlText(taskCode_) + " where EntryID = " +
                               sqlText(entryId_) + " and Type = 'TASK'");
        });
    }
    // The flag is cleared before newTaskPath, so the next save of this task takes the
    // activity-code branch.
    if (pending_) {
        state.taskFromToolbar = false;
        newTaskPath();
    } else if (!activityCode_.empty()) {
        followCalendar();
    }
}

// Does nothing when the dialog class isn't registered, which leaves the defaults. Each value is
// read back separately, so a failed read keeps only that one default.
void TaskSave::askTimes() {
    if (!runtime::registry().isRegistered(ExTaskClassId)) return;
    auto dialog = runtime::registry().createObject(ExTaskClassId);
    dialog->setProperty("QmMessageCaption", addInState().productTitle);
    dialog->setProperty("QmStartTime", startTime_);
    dialog->setProperty("QmStartDate", startDate_);
    dialog->setProperty("QmDuration", duration_);
    std::vector<Variant> none;
    dialog->invoke("Display", none);
    skipErrors([&] { startTime_ = runtime::textOrEmpty(dialog->getProperty("QmStartTime")); });
    skipErrors([&] { startDate_ = runtime::datePart(runtime::toDate(dialog->getProperty("QmStartDate"))); });
    skipErrors([&] { duration_ = runtime::toDouble(dialog->getProperty("QmDuration")); });
}

// One task row for each linked contact (or account) the table holds; rows of those no longer
// linked go. With the new-task path or an activity code the rows carry the task code.
void TaskSave::tieParties(const std::vector<std::string>& codes, const char* table, const char* key,
                          const char* name) {
    const std::string summary = runtime::trim(task_->text("Subject"));
    // The task code goes only on rows inserted here, and only on these two paths; edited rows keep
    // whatever TaskID they had.
    const bool withCode = pending_ || !activityCode_.empty();
    if (!codes.empty()) {
        skipErrors([&] {
            auto parties = database().CreateSnapshot("Select * from " + std::string(table) + " where " + key +
                                                     " in(" + quotedList(codes) + ")");
            for (; !parties->Eof(); parties->MoveNext()) {
                skipErrors([&] {
                    const std::string itemId = runtime::ucase(runtime::trim(runtime::textOrEmpty((*parties)["EntryID"].Value())));
                    // A table row whose EntryID isn't one of the linked contact items is passed
                    // over, even when its code matches.
                    if (!linked_.entryIds.contains(itemId)) return;
                    const std::string code = runtime::textOrEmpty((*parties)[key].Value());
                    const std::string partyName = runtime::textOrEmpty((*parties)[name].Value());
                    auto row = database().CreateDynaset(taskRowsQuery(entryId_) + " and " + key + " = " + sqlText(code));
                    // There is one row per entry and party code: the first save inserts it with
                    // creation stamps, and later saves edit it.
                    if (row->Eof()) {
                        row->AddNew();
                        (*row)["EntryID"] = entryId_;
                        (*row)["Type"] = std::string("TASK");
                        (*row)["CreatedOn"] = win::today();
                        (*row)["CreatedTime"] = win::timeOfDay();
                        (*row)[key] = code;
                        if (withCode) (*row)["TaskID"] = taskCode_;
                        added_ = true;
                    } else {
                        row->Edit();
                    }
                    (*row)["Summary"] = summary;
                    (*row)["Date"] = startDate_;
                    (*row)[name] = partyName;
                    row->Update();
                    row->Close();
                });
            }
            parties->Close();
        });
    }
    // Rows of codes still linked are kept. With codes {A, B}, rows whose key is set and is neither
    // A nor B are deleted; with no codes, every row with this key set goes.
    const std::string keep = codes.empty() ? "" : std::string(" and ") + key + " not in(" + quotedList(codes) + ")";
    skipErrors([&] {
        database().Execute("Delete from QmAudit where EntryID = " + sqlText(entryId_) + " and Type = 'TASK' and not (isnull(" +
                           key + ") or " + key + " = '' or " + key + " = ' ')" + keep);
    });
}

void TaskSave::fillEntry(outlook::Item& entry) {
    entry.set("Subject", task_->text("Subject"));
    // The cast drops any fraction, so a duration of 90.5 becomes 90.
    entry.set("Duration", static_cast<std::int64_t>(duration_));
    entry.set("Body", task_->text("Body"));
    entry.set("Start", startOf(startDate_, startTime_));
    // A link that fails to add is skipped on its own.
    for (const auto& item : linked_.items) skipErrors([&] { entry.links()->add(item); });
}

void TaskSave::newTaskPath() {
    outlook::FolderPtr calendar;
    skipErrors([&] { calendar = main_.nameSpace()->getDefaultFolder(outlook::DefaultFolder::Calendar); });
    // With no calendar the task gets no activity code, so its later saves keep to the plain path.
    if (!calendar) return main_.quill().writeInspectorLog(CalendarMissing);
    skipErrors([&] {
        activityCode_ = main_.quill().newUniqueCode();
        // The first save stores the activity code and times; the task code is set and saved after
        // that.
        setUserText(*task_, ActivityCodeProperty, activityCode_);
        setUserText(*task_, TaskDurationProperty, runtime::toText(duration_));
        setUserText(*task_, TaskStartTimeProperty, startTime_);
        task_->set("StartDate", startDate_);
        task_->set("TotalWork", static_cast<std::int64_t>(duration_));
        task_->save();
        setUserText(*task_, TaskCodeProperty, taskCode_);
        task_->save();
    });
    skipErrors([&] {
        auto entry = calendar->items()->add(outlook::ItemType::Appointment);
        entry->set("Subject", task_->text("Subject"));
        setUserText(*entry, ActivityCodeProperty, activityCode_);
        setUserText(*entry, TaskCodeProperty, taskCode_);
        // The entry is saved once with only its subject and codes, then filled and saved again.
        entry->save();
        fillEntry(*entry);
        entry->save();
    });
    // A bare row is added only when the task links no party and its entry still has no rows.
    if (!linked_.contacts.empty() || !linked_.accounts.empty() || hasTaskRows()) return;
    skipErrors([&] {
        // A condition that matches nothing opens an empty recordset with the table's columns,
        // ready for AddNew.
        auto row = database().CreateDynaset("Select * from QMAudit where 1 = 2");
        row->AddNew();
        (*row)["EntryID"] = entryId_;
        (*row)["TYPE"] = std::string("TASK");
        (*row)["Summary"] = runtime::trim(task_->text("Subject"));
        (*row)["CreatedOn"] = win::today();
        (*row)["CreatedTime"] = win::timeOfDay();
        (*row)["Date"] = startDate_;
        (*row)["TaskID"] = taskCode_;
        row->Update();
        row->Close();
    });
}

void TaskSave::followCalendar() {
    skipErrors([&] {
        // The chosen times go back onto the task first, so the next save reads them as stored
        // values.
        setUserText(*task_, TaskDurationProperty, runtime::toText(duration_));
        setUserText(*task_, TaskStartTimeProperty, startTime_);
        task_->set("StartDate", startDate_);
        task_->set("TotalWork", static_cast<std::int64_t>(duration_));
        task_->save();
    });
    skipErrors([&] {
        auto calendar = main_.nameSpace()->getDefaultFolder(outlook::DefaultFolder::Calendar);
        // The first entry carrying this task code gets the task's fields; finding none is logged.
        auto found = calendar->items()->restrict(taskCodeFilter(taskCode_));
        if (found->count() == 0) return main_.quill().writeInspectorLog(CalendarMissing);
        auto entry = found->item(1);
        fillEntry(*entry);
        entry->save();
    });
    skipErrors([&] {
        // Only the entry's row naming neither a contact nor an account gets the new summary and
        // date; party rows were rewritten by tieParties.
        auto row = database().CreateDynaset(taskRowsQuery(entryId_) +
                                            " and (IsNull(ContactID) or ContactID = '' or ContactID = ' ') and "
                                            "(IsNull(AccountID) or AccountID = '' or AccountID = ' ')");
        if (row->Eof()) return;
        row->Edit();
        (*row)["Summary"] = runtime::trim(task_->text("Subject"));
        (*row)["Date"] = startDate_;
        row->Update();
        row->Close();
    });
}

}  // namespace

void QuillOrvakIns::connectTaskEvents() {
    auto& item = *InspectorItem__;
    // Opening makes this window the current one; taskWrite runs a save only for the current
    // window.
    connections_.push_back(item.Open.connect(guarded([](QuillOrvakIns& e, bool&) { e.makeCurrent(); })));
    connections_.push_back(item.Write.connect(guarded([](QuillOrvakIns& e, bool& c) { e.taskWrite(c); })));
    connections_.push_back(item.Close.connect(guarded([](QuillOrvakIns& e, bool&) { e.closed_ = true; })));
}

void QuillOrvakIns::openTaskOfEntry() {
    // Clears the shared pending flag, then shows the first task in the default Tasks folder whose
    // task code matches the open item's; with no match nothing is shown.
    addInState().taskOnCalendarPending = false;
    skipErrors([&] {
        const auto tasks = main_.nameSpace()->getDefaultFolder(outlook::DefaultFolder::Tasks);
        const auto found = tasks->items()->restrict(taskCodeFilter(userText(*InspectorItem__, TaskCodeProperty)));
        if (found->count() > 0) outlook::display(found->item(1));
    });
}

void QuillOrvakIns::taskWrite(bool&) {
    // A write from a window that isn't current is ignored; the hourglass shows for the save and is
    // put back afterwards.
    if (!isCurrent()) return;
    ui::desktop().setMousePointer(ui::vbHourglass);
    ReferenceNumber__.clear();
    TaskSave(main_, InspectorItem__).run();
    ui::desktop().setMousePointer(ui::vbDefault);
}

}  // namespace addin
