// NewInspector: which item windows are registered, and Outlook's own new accounts and contacts
// replaced by the add-in's templates.
#include "addin/addin_helpers.h"
#include "addin/addin_state.h"
#include "addin/installation_files.h"
#include "addin/quill_orvak_class.h"
#include "addin/item_records.h"
#include "addin/task_rows.h"

#include "common/form_names.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session/explorer.h"
#include "platform/outlook/session/inspector.h"
#include "platform/runtime/error.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/skip.h"
#include "platform/runtime/text.h"
#include "platform/ui/desktop.h"

#include <vector>

namespace addin {

using runtime::skipErrors;
using runtime::Variant;

// Class id of the activity list component. showActivities checks that it is registered before
// creating it, so without the component the call returns having done nothing.
inline constexpr std::string_view ActivityListClassId = "QMActivityListing.QMActivityList";

// True only when the active explorer's current folder is named "QUILLMARK ACCOUNTS", ignoring case
// and surrounding spaces. Any error while reading the explorer or the folder leaves it false.
bool QuillOrvakClass::mainWindowShowsAccounts() const {
    bool shows = false;
    skipErrors([&] {
        const auto folder = application_->activeExplorer()->currentFolder();
        shows = folder && runtime::ucase(runtime::trim(folder->name())) == "QUILLMARK ACCOUNTS";
    });
    return shows;
}

// The call-contact marker is a file on the data drive. NewInspector deletes it once it has been
// seen, so it marks a single inspector.
bool QuillOrvakClass::contactByControl() const {
    return fileExists(quill_.dataDrive() + std::string(CallContactMarker));
}

void QuillOrvakClass::NewInspector(const outlook::InspectorPtr& inspector) {
    auto& state = addInState();
    // Items kept by an earlier replaceByTemplate are dropped as each new inspector arrives.
    templateItems_.clear();
    // Closed inspectors are pruned only after start-up has finished. Start-up clears the whole
    // list itself.
    if (startupDone_) inspectors_.deleteClosed();
    const std::string marker = quill_.dataDrive() + std::string(CallContactMarker);
    state.contactByControl = false;
    // The marker is removed once seen, so the next inspector starts with contactByControl false.
    // If the removal fails, the error is skipped and the next inspector sees the marker again.
    if (fileExists(marker)) {
        state.contactByControl = true;
        quill_.writeInspectorLog("Calling Contact.");
        skipErrors([&] { removeFile(marker); });
        quill_.writeInspectorLog("Deleted Contact.");
    }
    // The counter gives each inspector a distinct key. The same key removes it again if reading
    // its item fails below.
    const std::string key = std::to_string(++inspectorCounter_);
    try {
        const auto item = inspector->currentItem();
        const std::string messageClass = runtime::ucase(item->messageClass());
        // An item without an entry id has not been saved yet, so it is treated as new.
        const bool isNew = item->entryId().empty();
        if (messageClass == "IPM.CONTACT") {
            // createAccountMark alone makes it an account. Otherwise it is an account only when
            // the accounts folder is shown and neither contactByControl nor createContactMark is
            // set. Example: accounts folder shown and no marks set gives an account.
            const bool account = state.createAccountMark ||
                                 (mainWindowShowsAccounts() && !state.contactByControl && !state.createContactMark);
            inspectors_.Add(*this, inspector, key, account);
            // Saved items are only registered. While templateItemPending is set, as it is during
            // replaceByTemplate, the item is left alone, so a template's own window is not
            // replaced again.
            if (!isNew || state.templateItemPending) return;
            if (account && !state.createAccountMark) {
                replaceByTemplate(common::form::AccountTemplate, accountsFolder_);
                setActiveWindowCaption("Untitled - Quillmark Account");
            } else if (!account && !state.createContactMark && !state.contactByControl) {
                replacedContact_ = ReplacedContact{.firstName = item->text("FirstName"),
                                                   .middleName = item->text("MiddleName"),
                                                   .lastName = item->text("LastName"),
                                                   .email = item->text("Email1Address")};
                replaceByTemplate(common::form::ContactTemplate, nullptr);
            }
        } else if (messageClass == "IPM.TASK") {
            inspectors_.Add(*this, inspector, key, false);
        } else if (messageClass == "IPM.APPOINTMENT") {
            // An existing appointment carrying a task code sets taskOnCalendarPending.
            if (!isNew && !userText(*item, TaskCodeProperty).empty()) state.taskOnCalendarPending = true;
            inspectors_.Add(*this, inspector, key, false);
            if (isNew && !state.templateItemPending && !state.createActivityMark) replaceAppointment(*item);
        }
    } catch (const runtime::RuntimeError&) {
        // Any runtime error drops the inspector that was registered under this key.
        inspectors_.Delete(key);
    }
}

// Pending's destructor clears templateItemPending whenever this method leaves, including when
// creating or displaying the item throws, so the flag cannot stay set.
void QuillOrvakClass::replaceByTemplate(std::string_view file, const outlook::FolderPtr& folder) {
    auto& state = addInState();
    struct Pending {
        ~Pending() { addInState().templateItemPending = false; }
    } pending;
    state.templateItemPending = true;
    auto item = application_->createItemFromTemplate(quill_.dataDrive() + std::string(file), folder);
    templateItems_.push_back(item);
    outlook::display(item);
}

// std::exchange empties replacedContact_, so the kept fields are used once and a second call does
// nothing. Only non-empty fields are written: a first name "Ann" with an empty address sets
// FirstName alone.
void QuillOrvakClass::carryReplacedContact(outlook::Item& target) {
    if (!replacedContact_) return;
    const ReplacedContact carried = *std::exchange(replacedContact_, std::nullopt);
    if (!carried.firstName.empty()) target.set("FirstName", carried.firstName);
    if (!carried.middleName.empty()) target.set("MiddleName", carried.middleName);
    if (!carried.lastName.empty()) target.set("LastName", carried.lastName);
    if (!carried.email.empty()) target.set("Email1Address", carried.email);
}

// Type 0 passes the account id, and any other type passes the contact id. The name and the open
// database are passed in every case.
void QuillOrvakClass::showActivities(int type, const std::string& name, const std::string& accountId,
                                     const std::string& contactId) {
    if (!runtime::registry().isRegistered(ActivityListClassId)) return;
    auto listing = runtime::registry().createObject(ActivityListClassId);
    listing->setProperty("QMType", type);
    listing->setProperty("IsDbPassed", true);
    listing->setProperty("DaoDatabase", Variant(runtime::ObjectPtr(quill_.database())));
    listing->setProperty("QMName", name);
    if (type == 0) listing->setProperty("QMAccountID", accountId);
    else listing->setProperty("QMContactID", contactId);
    std::vector<Variant> none;
    listing->invoke("Display", none);
}

}  // namespace addin
