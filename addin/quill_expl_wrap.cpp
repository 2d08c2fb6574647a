/*
 * Wraps one main window. It hears the window's activation, selection, folder-switch and close
 * events, and for the selected account, contact or activity it keeps the codes read at selection
 * and watches that item's events. Window and item handlers hold the wrapper only weakly and skip
 * errors. Selecting a new item drops the previous item's connections and codes first. Closing the
 * last window removes the commands and shortcuts and ends the session through the main object.
 */
#include "addin/quill_expl_wrap.h"

#include "addin/addin_state.h"
#include "addin/item_records.h"
#include "addin/quill_orvak_class.h"
#include "addin/startup_forms.h"

#include "platform/outlook/actions.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session/application.h"
#include "platform/outlook/session/explorer.h"
#include "platform/outlook/user_properties.h"
#include "platform/runtime/skip.h"
#include "platform/runtime/text.h"
#include "platform/ui/desktop.h"

namespace addin {

using runtime::skipErrors;

namespace {

// The user property that holds an appointment's activity code.
constexpr std::string_view ActivityCodeField = "Activity Code";

// Shows the hourglass for the life of the object and puts the default pointer back on leaving the
// scope.
struct Hourglass {
    Hourglass() { ui::desktop().setMousePointer(ui::vbHourglass); }
    ~Hourglass() { ui::desktop().setMousePointer(ui::vbDefault); }
};

std::string shownName(const outlook::ExplorerPtr& explorer) {
    std::string name;
    skipErrors([&] {
        // Upper-cased and trimmed for comparison with literals such as "NOTES"; stays empty when
        // there is no folder or reading it fails.
        if (auto folder = explorer->currentFolder()) name = runtime::ucase(runtime::trim(folder->name()));
    });
    return name;
}

}  // namespace

void QuillExplWrap::setExplorer(const outlook::ExplorerPtr& explorer) {
    // The old window's and old item's handlers stop before the new window is taken; passing
    // nullptr leaves none.
    windowEvents_.clear();
    itemEvents_.clear();
    explorer_ = explorer;
    if (!explorer_) return;
    // Each handler keeps its wrapper alive: the window's Close takes the wrapper out of the list.
    auto guarded = [this](void (QuillExplWrap::*handler)()) {
        return [self = weak_from_this(), handler] {
            // Errors are skipped, so a failing handler never reaches the mail client.
            if (auto wrapper = self.lock()) skipErrors([&] { ((*wrapper).*handler)(); });
        };
    };
    windowEvents_.push_back(explorer_->Activate.connect(guarded(&QuillExplWrap::activated)));
    windowEvents_.push_back(explorer_->SelectionChange.connect(guarded(&QuillExplWrap::selectionChanged)));
    windowEvents_.push_back(explorer_->Close.connect(guarded(&QuillExplWrap::closed)));
    windowEvents_.push_back(explorer_->BeforeFolderSwitch.connect(
        [self = weak_from_this()](const outlook::FolderPtr& folder, bool& cancel) {
            if (auto wrapper = self.lock()) skipErrors([&] { wrapper->beforeFolderSwitch(folder, cancel); });
        }));
}

void QuillExplWrap::activated() {
    auto& state = addInState();
    // Folder events are hooked once for the whole add-in, by whichever window is activated first.
    if (!state.folderEventsHooked) {
        main_.hookFolderEvents();
        state.folderEventsHooked = true;
    }
    state.appointmentSelectionActive = true;
    if (shownName(explorer_) != "NOTES") return;
    const auto selection = explorer_->selection();
    // Selection items are numbered from 1, so this is the first selected note.
    if (selection->count() > 0) rememberNote(selection->item(1));
}

// The codes published for the other handlers go; the wrapper's own stay with its selection, which
// a refused switch leaves as it was.
void QuillExplWrap::beforeFolderSwitch(const outlook::FolderPtr& folder, bool& cancel) {
    auto& state = addInState();
    state.currentAccountCode.clear();
    state.currentContactCode.clear();
    state.currentActivityCode.clear();
    std::string name;
    // readable needs a folder and a name read without error; for example, a null folder sets
    // explorerOnNonFolder and leaves cancel untouched.
    const bool readable = folder && !skipErrors([&] { name = folder->name(); });
    if (!readable) {
        state.explorerOnNonFolder = true;
        return;
    }
    state.explorerOnNonFolder = false;
    // A switch to any folder whose name starts with CONTACTSBACKUP, in any case, is refused.
    if (runtime::ucase(name).starts_with("CONTACTSBACKUP")) cancel = true;
}

void QuillExplWrap::forgetSelection() {
    // Connections go first so that no handler of the old item runs against cleared codes.
    itemEvents_.clear();
    account_.reset();
    contact_.reset();
    appointment_.reset();
    task_.reset();
    AccountItemCode__.clear();
    AccountItemName__.clear();
    PreviousAccountItemCode__.clear();
    ContactItemCode__.clear();
    ContactAccountItemCode__.clear();
    ContactAccountItemName__.clear();
    PreviousContactItemCode__.clear();
    AppointmentItemCode__.clear();
}

void QuillExplWrap::selectionChanged() {
    auto& state = addInState();
    // This window is published as the active one for the other handlers.
    state.activeExplorer = explorer_;
    state.accountSelectionActive = true;
    state.contactSelectionActive = true;
    forgetSelection();
    const auto selection = explorer_->selection();
    // With nothing selected, everything stays forgotten.
    if (selection->count() == 0) return;
    const auto item = selection->item(1);
    const std::string messageClass = runtime::ucase(item->messageClass());
    if (messageClass == "IPM.CONTACT") {
        // An account is watched as an account only: the contact handlers would give it a contact code.
        if (shownName(explorer_) == "QUILLMARK ACCOUNTS") watchAccount(item);
        else watchContact(item);
    } else if (messageClass == "IPM.APPOINTMENT") {
        state.appointmentSelectionActive = true;
        state.currentActivityCode.clear();
        // Only appointments that carry the activity code property are watched; any other
        // appointment leaves currentActivityCode empty.
        if (item->userProperties()->find(ActivityCodeField)) {
            appointment_ = item;
            AppointmentItemCode__ = userText(*item, ActivityCodeField);
            state.currentActivityCode = AppointmentItemCode__;
            itemEvents_.push_back(main_.watchSelectedAppointment(item));
        }
    } else if (messageClass == "IPM.STICKYNOTE") {
        rememberNote(item);
    } else if (messageClass == "IPM.TASK") {
        task_ = item;
    }
}

// The identifier is kept as it is now: the note gets another one when it moves to Deleted Items.
void QuillExplWrap::rememberNote(const outlook::ItemPtr& note) {
    note_ = note;
    addInState().selectedNoteEntryId = note->entryId();
}

void QuillExplWrap::watchAccount(const outlook::ItemPtr& item) {
    account_ = item;
    // Read once at selection: the handlers below write these values back after any edit made in
    // the view.
    AccountItemCode__ = userText(*item, AccountCodeProperty);
    AccountItemName__ = userText(*item, AccountNameProperty);
    addInState().currentAccountCode = AccountItemCode__;
    // Its custom action from the folder view, as from its window: the listing, and no new item.
    itemEvents_.push_back(item->CustomAction.connect([this](const outlook::ActionPtr& action, const outlook::ItemPtr&,
                                                            bool& cancel) {
        if (!action || !runtime::equalsNoCase(action->name, AccountActionName)) return;
        skipErrors([&] { main_.showActivities(0, AccountItemName__, AccountItemCode__, ""); });
        cancel = true;
    }));
    itemEvents_.push_back(item->PropertyChange.connect([this](const std::string&) {
        // Records the code in force when a property changes.
        if (PreviousAccountItemCode__ != AccountItemCode__) PreviousAccountItemCode__ = AccountItemCode__;
    }));
    itemEvents_.push_back(item->CustomPropertyChange.connect([this](const std::string&) {
        skipErrors([&] {
            // Puts back the codes captured at selection, undoing an edit of them made in a table
            // view.
            setUserText(*account_, AccountCodeProperty, AccountItemCode__);
            setUserText(*account_, AccountNameProperty, AccountItemName__);
        });
    }));
    itemEvents_.push_back(item->Write.connect([this](bool&) {
        // Nothing is written while account selection is off or the item has no account code.
        if (!addInState().accountSelectionActive || AccountItemCode__.empty()) return;
        Hourglass hourglass;
        skipErrors([&] {
            // CompanyName and FileAs follow the account name before the row is written.
            account_->set("CompanyName", AccountItemName__);
            account_->set("FileAs", AccountItemName__);
        });
        skipErrors([&] {
            writeAccountRow(*main_.quill().database(), *account_, AccountItemCode__, AccountItemName__,
                            RowTexts::WithoutBars);
        });
        // Cleared only after the write has been attempted.
        PreviousAccountItemCode__.clear();
    }));
}

bool QuillExplWrap::contactStandsAside() const {
    // The contact handlers do nothing while a control is handling the contact or contact selection
    // is off.
    return main_.contactByControl() || !addInState().contactSelectionActive;
}

void QuillExplWrap::watchContact(const outlook::ItemPtr& item) {
    contact_ = item;
    ContactItemCode__ = userText(*item, ContactCodeProperty);
    ContactAccountItemCode__ = userText(*item, AccountCodeProperty);
    ContactAccountItemName__ = userText(*item, AccountNameProperty);
    addInState().currentContactCode = ContactItemCode__;
    itemEvents_.push_back(item->CustomAction.connect([this](const outlook::ActionPtr& action, const outlook::ItemPtr&,
                                                            bool& cancel) {
        if (!action || !runtime::equalsNoCase(action->name, ContactActionName)) return;
        skipErrors([&] { main_.showActivities(1, contact_->text("FullName"), "", ContactItemCode__); });
        cancel = true;
    }));
    itemEvents_.push_back(item->PropertyChange.connect([this](const std::string&) {
        if (contactStandsAside() || ContactItemCode__.empty()) return;
        PreviousContactItemCode__ = ContactItemCode__;
        // Keeps CompanyName equal to the account name stored on the contact.
        skipErrors([&] { contact_->set("CompanyName", userText(*contact_, AccountNameProperty)); });
    }));
    itemEvents_.push_back(item->CustomPropertyChange.connect([this](const std::string&) {
        if (contactStandsAside()) return;
        skipErrors([&] {
            setUserText(*contact_, ContactCodeProperty, ContactItemCode__);
            setUserText(*contact_, AccountCodeProperty, ContactAccountItemCode__);
            setUserText(*contact_, AccountNameProperty, ContactAccountItemName__);
        });
    }));
    itemEvents_.push_back(item->Write.connect([this](bool&) {
        if (contactStandsAside() || ContactItemCode__.empty()) return;
        Hourglass hourglass;
        const auto& contact = *contact_;
        const std::string name =
            contactName(contact.text("FirstName"), contact.text("MiddleName"), contact.text("LastName"));
        auto& database = *main_.quill().database();
        // Each write has its own skipErrors, so a failed row write still lets the name be carried.
        skipErrors([&] { writeContactRow(database, contact, ContactItemCode__, name, RowTexts::WithoutBars); });
        skipErrors([&] { carryContactName(database, ContactItemCode__, name); });
    }));
}

// The sign-off window stays up while the add-in lets go. The bars and the Outlook Bar are the same
// in every main window here, so what start-up added goes only with the last window.
void QuillExplWrap::closed() {
    // KillExpl takes this wrapper out of the list, so keep holds it alive until closed returns.
    const auto keep = shared_from_this();
    auto& state = addInState();
    std::unique_ptr<SignOffForm> signOff;
    skipErrors([&] {
        state.statusMayClose = false;
        // The form's close check reads statusMayClose, which is set false here before the form is
        // shown.
        signOff = std::make_unique<SignOffForm>(state.productTitle, [] { return addInState().statusMayClose; });
        signOff->show();
    });
    const auto application = main_.application();
    // The closing window is still counted, so with two windows open the count is 2 and this is not
    // the last.
    const bool last = !application || application->explorers()->count() <= 1;
    if (last) main_.removeCommandsAndShortcuts();
    skipErrors([&] { main_.explorers_.KillExpl(key_, keep); });
    // Drops this wrapper's window and item connections.
    setExplorer(nullptr);
    if (last) {
        // The last window also clears the inspectors and ends the session through Close_All.
        main_.inspectors_.deleteClosed();
        main_.inspectors_.clear();
        main_.Close_All();
    }
    if (signOff) skipErrors([&] { signOff->unload(); });
}

}  // namespace addin
