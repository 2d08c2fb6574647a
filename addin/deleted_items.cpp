// Items arriving in Deleted Items: the rows of what was deleted follow it (activities and tasks
// after a question, accounts and contacts marked unsynchronised, notes forgotten), and what the
// person did not mean to delete goes back where it came from. Every step fails alone.
#include "addin/deleted_items.h"

#include "addin/addin_state.h"
#include "addin/installation_files.h"
#include "addin/item_records.h"
#include "addin/quill_orvak_class.h"
#include "addin/task_rows.h"

#include "common/directories.h"
#include "db/sql_text.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/user_properties.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/skip.h"
#include "platform/runtime/text.h"
#include "platform/ui/message_box.h"

#include <fstream>
#include <vector>

namespace addin {

using runtime::skipErrors;
using db::sqlText;

namespace {

constexpr std::string_view ActivityCodeField = "Activity Code";
constexpr const char* PermanentDeleteQuestion = "Are you sure that you want to permanently delete the selected item(s)?";

// Notes have no user properties at all.
bool hasUserProperty(const outlook::Item& item, std::string_view name) {
    bool has = false;
    skipErrors([&] { has = static_cast<bool>(item.userProperties()->find(name)); });
    return has;
}

bool confirmed() {
    return ui::msgBox(PermanentDeleteQuestion, ui::vbYesNo + ui::vbExclamation, addInState().productTitle) == ui::vbYes;
}

// Gone for good: the item is in Deleted Items already.
void deleteForGood(outlook::Item& item) {
    skipErrors([&] { item.remove(); });
}

// The first item of the folder with the task code goes too, for good and without a question.
void deleteCompanion(const outlook::FolderPtr& folder, const std::string& code) {
    outlook::ItemPtr companion;
    skipErrors([&] {
        auto found = folder->items()->restrict(taskCodeFilter(code));
        if (found->count() > 0) companion = found->item(1);
    });
    if (companion) skipErrors([&] { deleteWithoutQuestion(*companion); });
}

bool taskHasHistory(dao::Database& database, const std::string& code) {
    bool found = false;
    skipErrors([&] {
        auto rows = database.CreateSnapshot("select * from QMAUDIT where TaskId  =" + sqlText(code));
        found = !rows->Eof();
        rows->Close();
    });
    return found;
}

}  // namespace

// The mark is cleared again in case Deleted Items was not heard (the add-in's folder events are
// not hooked yet, or the item was new and never stored).
void deleteWithoutQuestion(outlook::Item& item) {
    struct Mark {
        Mark() { addInState().deleteSilently = true; }
        ~Mark() { addInState().deleteSilently = false; }
    } mark;
    item.remove();
}

void QuillOrvakClass::deletedItemArrived(const outlook::ItemPtr& item) {
    auto& state = addInState();
    auto& database = *quill_.database();
    skipErrors([&] { item->save(); });
    if (state.deleteSilently || state.synchronisingNow) {
        state.deleteSilently = false;
        deleteForGood(*item);
        return;
    }
    const std::string messageClass = runtime::ucase(item->messageClass());
    const bool hasActivityCode = hasUserProperty(*item, ActivityCodeField);
    const bool hasTaskCode = hasUserProperty(*item, TaskCodeProperty);
    const auto folderOf = [&](outlook::DefaultFolder folder) { return namespace_->getDefaultFolder(folder); };

    if (messageClass == "IPM.APPOINTMENT" && hasActivityCode && !hasTaskCode) {
        const std::string code = userText(*item, ActivityCodeField);
        if (!confirmed()) {
            skipErrors([&] { moveActivityBack(item, code); });
            return;
        }
        std::string entryId;
        skipErrors([&] {
            auto activity = database.CreateDynaset("select * from QMACTIVITY where AuditNumber =" + sqlText(code));
            if (!activity->Eof()) {
                entryId = runtime::textOrEmpty((*activity)["EntryId"].Value());
                activity->Delete();
            }
            activity->Close();
        });
        skipErrors([&] {
            auto history = database.CreateDynaset("select * from QMAUDIT where EntryId =" + sqlText(entryId));
            if (!history->Eof()) history->Delete();
            history->Close();
        });
        deleteForGood(*item);
    } else if ((messageClass == "IPM.APPOINTMENT" && hasTaskCode) || (messageClass == "IPM.TASK" && hasTaskCode)) {
        const bool onCalendar = messageClass == "IPM.APPOINTMENT";
        const std::string code = userText(*item, TaskCodeProperty);
        if (!taskHasHistory(database, code)) return deleteForGood(*item);
        if (!confirmed()) {
            skipErrors([&] { item->move(folderOf(onCalendar ? outlook::DefaultFolder::Calendar : outlook::DefaultFolder::Tasks)); });
            return;
        }
        deleteCompanion(folderOf(onCalendar ? outlook::DefaultFolder::Tasks : outlook::DefaultFolder::Calendar), code);
        skipErrors([&] { database.Execute("delete * from QMAUDIT where TaskId =" + sqlText(code)); });
        deleteForGood(*item);
    } else if (messageClass == "IPM.CONTACT") {
        const std::string marker = quill_.dataDrive() + std::string(CallContactMarker);
        if (fileExists(marker)) {
            skipErrors([&] { removeFile(marker); });
            return deleteForGood(*item);
        }
        const std::string contactCode = userText(*item, ContactCodeProperty);
        const std::string accountCode = userText(*item, AccountCodeProperty);
        if (!contactCode.empty()) {
            skipErrors([&] {
                database.Execute("update QMCONTACT set IsSynchronised = '0' where ContactId = " + sqlText(contactCode));
            });
        } else if (!accountCode.empty()) {
            accountDeleted(accountCode);
        }
    } else if (messageClass == "IPM.STICKYNOTE") {
        const std::string entryId = state.selectedNoteEntryId;
        if (entryId.empty()) return;
        skipErrors([&] { database.Execute("delete * from QMNOTES where EntryId = " + sqlText(entryId)); });
        skipErrors([&] { database.Execute("delete * from QMAUDIT where EntryId = " + sqlText(entryId)); });
    }
}

// Back in the Calendar the activity has another entry identifier; its rows follow it.
void QuillOrvakClass::moveActivityBack(const outlook::ItemPtr& item, const std::string& code) {
    auto& database = *quill_.database();
    std::string before;
    skipErrors([&] {
        auto activity = database.CreateSnapshot("select EntryId from QMACTIVITY where AuditNumber =" + sqlText(code));
        if (!activity->Eof()) before = runtime::textOrEmpty((*activity)["EntryId"].Value());
        activity->Close();
    });
    const auto moved = item->move(namespace_->getDefaultFolder(outlook::DefaultFolder::Calendar));
    if (before.empty() || before == moved->entryId()) return;
    skipErrors([&] {
        database.Execute("update QMACTIVITY set EntryId = " + sqlText(moved->entryId()) + " where AuditNumber = " +
                         sqlText(code));
    });
    skipErrors([&] {
        database.Execute("update QMAUDIT set EntryId = " + sqlText(moved->entryId()) + " where EntryId = " +
                         sqlText(before));
    });
}

// The account's own row is kept, unsynchronised; its contacts belong to no account any more, in
// the database and on their items. The marker keeps the contact handlers aside while the items
// are saved.
void QuillOrvakClass::accountDeleted(const std::string& accountCode) {
    auto& database = *quill_.database();
    skipErrors([&] {
        database.Execute("update QMACCOUNT set IsSynchronised = '0' where AccountId = " + sqlText(accountCode));
    });
    std::vector<std::string> contacts;
    skipErrors([&] {
        auto rows = database.CreateDynaset("select * from QMCONTACT where AccountId = " + sqlText(accountCode));
        for (; !rows->Eof(); rows->MoveNext()) {
            contacts.push_back(runtime::textOrEmpty((*rows)["ContactId"].Value()));
            rows->Edit();
            (*rows)["AccountId"] = std::string();
            (*rows)["Account"] = std::string();
            rows->Update();
        }
        rows->Close();
    });
    const std::string marker = quill_.dataDrive() + std::string(CallContactMarker);
    for (const auto& contactCode : contacts) {
        skipErrors([&] {
            auto found = contactsFolder_->items()->restrict("[Contact Code] = \"" +
                                                            runtime::replaceAll(contactCode, "\"", "\"\"") + "\"");
            if (found->count() == 0) return;
            auto contact = found->item(1);
            std::ofstream(common::hostPath(marker), std::ios::trunc);
            struct Marker {
                std::string path;
                ~Marker() { runtime::skipErrors([&] { removeFile(path); }); }
            } present{marker};
            setUserText(*contact, AccountCodeProperty, "");
            setUserText(*contact, AccountNameProperty, "");
            contact->set("CompanyName", std::string());
            contact->save();
        });
    }
}

// A task moved back into Tasks has another entry identifier; its history rows follow it.
void QuillOrvakClass::taskArrived(const outlook::ItemPtr& item) {
    const std::string code = userText(*item, TaskCodeProperty);
    if (code.empty()) return;
    skipErrors([&] {
        quill_.database()->Execute("update QMAUDIT set EntryId = " + sqlText(item->entryId()) + " where TaskId  =" +
                                   sqlText(code));
    });
}

}  // namespace addin
