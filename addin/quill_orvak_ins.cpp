/*
 * Keeps one QuillOrvakIns per item window and a registry of them by key. Add creates the entry and
 * then attaches it. Attach classifies the item, tags the window's built-in buttons with the key,
 * sets the reference code and connects events. Only at its end does attach turn DisableEvents off,
 * so no guarded handler runs on a half-built entry. Handlers reach the entry through weak
 * pointers, so a dropped entry hears nothing. Activation makes an entry current in the shared
 * add-in state, and Delete, deleteClosed and clear detach an entry before removing it.
 */
#include "addin/quill_orvak_ins.h"

#include "addin/addin_state.h"
#include "addin/control_calls.h"
#include "addin/item_records.h"
#include "addin/quill_orvak_class.h"

#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session/builtin_controls.h"
#include "platform/outlook/session/explorer.h"
#include "platform/runtime/skip.h"
#include "platform/runtime/text.h"

#include <algorithm>

namespace addin {

using runtime::skipErrors;

// The salesperson code is taken from the shared state when the window is registered.
QuillOrvakIns::QuillOrvakIns(QuillOrvakClass& main, outlook::InspectorPtr inspector, std::string key)
    : sKeyValue(std::move(key)), CurrentSalesPerson__(addInState().salespersonCode), main_(main),
      inspector_(std::move(inspector)) {}

// Destruction also detaches, so an entry never outlives its connections.
QuillOrvakIns::~QuillOrvakIns() { detach(); }

void QuillOrvakIns::detach() { connections_.clear(); }

// The key is one value in the shared state, so at most one window is current; activated sets it.
bool QuillOrvakIns::isCurrent() const { return addInState().currentInspectorKey == sKeyValue; }

void QuillOrvakIns::makeCurrent() { addInState().currentInspectorKey = sKeyValue; }

void QuillOrvakIns::attach(bool asAccount) {
    // An item class other than the four leaves InspectorType__ empty. No item events are then
    // connected, only the window's own.
    InspectorItem__ = inspector_->currentItem();
    const std::string messageClass = runtime::ucase(InspectorItem__->messageClass());
    // asAccount alone decides between account and contact, since both have the IPM.CONTACT class.
    if (messageClass == "IPM.CONTACT") InspectorType__ = asAccount ? AccountInspector : ContactInspector;
    else if (messageClass == "IPM.APPOINTMENT") InspectorType__ = AppointmentInspector;
    else if (messageClass == "IPM.TASK") InspectorType__ = TaskInspector;
    tagButtons();
    // An item with no entry identifier yet counts as new.
    IsItemNew__ = InspectorItem__->entryId().empty();
    if (isAccount()) {
        ReferenceNumber__ = IsItemNew__ ? "" : userText(*InspectorItem__, AccountCodeProperty);
        // An item that never had a code gets one now: an empty code would make it share one row
        // with every other such item.
        if (ReferenceNumber__.empty()) ReferenceNumber__ = main_.quill().newUniqueCode();
        const std::string name = userText(*InspectorItem__, AccountNameProperty);
        // The sample account, matched upper-cased, becomes read-only and is not recorded as the
        // last account; a new item never is, whatever its name.
        if (!IsItemNew__ && runtime::ucase(name) == SampleAccountName) {
            InspectorReadOnly = true;
        } else if (!IsItemNew__) {
            addInState().lastAccountCode = ReferenceNumber__;
            addInState().lastAccountName = name;
        }
    } else if (isContact()) {
        // A new contact's ReferenceNumber__ stays empty; no code is drawn here.
        ReferenceNumber__ = IsItemNew__ ? "" : userText(*InspectorItem__, ContactCodeProperty);
    }
    connectEvents();
    DisableEvents = false;
}

void QuillOrvakIns::tagButtons() {
    auto& bars = *inspector_->commandBars();
    // Each of the three built-in controls is hidden, and each lookup's failure is swallowed on its
    // own.
    for (int hidden : {outlook::builtin::ChooseForm, outlook::builtin::PublishForm, outlook::builtin::ScriptDebugger}) {
        skipErrors([&] {
            if (auto control = bars.findControl(std::nullopt, hidden)) control->setVisible(false);
        });
    }
    // tagged returns null when the control is missing or the lookup fails. The tag later lets
    // saveAndCloseClicked tell whose button was clicked.
    auto tagged = [&](int id) {
        outlook::CommandBarControlPtr control;
        skipErrors([&] {
            control = bars.findControl(std::nullopt, id);
            if (control) control->setTag(sKeyValue);
        });
        return control;
    };
    SaveCloseButton__ = tagged(outlook::builtin::SaveAndClose);
    SaveButton__ = tagged(outlook::builtin::Save);
    DesignThisFormButton__ = tagged(outlook::builtin::DesignThisForm);
    // Recurrence and Send Update are looked up only for appointments; in other windows they stay
    // null.
    if (InspectorType__ == AppointmentInspector) {
        RecurrenceButton__ = tagged(outlook::builtin::Recurrence);
        SendUpdate__ = tagged(outlook::builtin::SendUpdate);
    }
}

void QuillOrvakIns::connectEvents() {
    auto weak = weak_from_this();
    connections_.push_back(inspector_->Activate.connect(guarded([](QuillOrvakIns& e) { e.activated(); })));
    // Close skips guarded's open-window check and needs only a live entry with events on.
    connections_.push_back(inspector_->Close.connect([weak] {
        if (auto entry = weak.lock(); entry && !entry->DisableEvents) entry->windowClosed();
    }));
    if (SaveCloseButton__) {
        connections_.push_back(SaveCloseButton__->Click.connect(guarded(
            [](QuillOrvakIns& e, const outlook::CommandBarControlPtr& button, bool& cancel) {
                e.saveAndCloseClicked(button, cancel);
            })));
    }
    auto& item = *InspectorItem__;
    if (isAccount()) {
        connections_.push_back(item.Open.connect(guarded([](QuillOrvakIns& e, bool& c) { e.accountOpen(c); })));
        connections_.push_back(item.Write.connect(guarded([](QuillOrvakIns& e, bool& c) { e.accountWrite(c); })));
        connections_.push_back(item.Close.connect(guarded([](QuillOrvakIns& e, bool& c) { e.accountClose(c); })));
        // Any property change refreshes the caption, but only in the current window.
        connections_.push_back(item.PropertyChange.connect(guarded([](QuillOrvakIns& e, const std::string&) {
            if (e.isCurrent()) skipErrors([&] { e.accountCaption(); });
        })));
    } else if (isContact()) {
        connections_.push_back(item.Open.connect(guarded([](QuillOrvakIns& e, bool& c) { e.contactOpen(c); })));
        connections_.push_back(item.Write.connect(guarded([](QuillOrvakIns& e, bool& c) { e.contactWrite(c); })));
        connections_.push_back(item.Close.connect(guarded([](QuillOrvakIns& e, bool& c) { e.contactClose(c); })));
    }
    if (isActivity()) connectActivityEvents();
    if (isTask()) connectTaskEvents();
    if (isAccount() || isContact()) {
        connections_.push_back(item.CustomAction.connect(guarded(
            [](QuillOrvakIns& e, const outlook::ActionPtr& action, const outlook::ItemPtr&, bool& cancel) {
                e.customAction(action, cancel);
            })));
    }
}

void QuillOrvakIns::activated() {
    makeCurrent();
    auto& state = addInState();
    if (isAccount()) {
        skipErrors([&] { accountCaption(); });
        skipErrors([&] {
            // grid_ may be null; Display is called only when it exists.
            if (grid_) callControl(grid_, "Display");
        });
        // An active account window turns account selection off, so a contact dropped into the
        // accounts folder meanwhile is not made an account. Any other window turns contact
        // selection off, and an appointment window also turns appointment selection off.
        state.accountSelectionActive = false;
        return;
    }
    state.contactSelectionActive = false;
    if (InspectorType__ == AppointmentInspector) state.appointmentSelectionActive = false;
}

void QuillOrvakIns::windowClosed() {
    // closed_ marks the entry for deleteClosed; the connections stay until it is detached.
    closed_ = true;
    if (isContact()) {
        skipErrors([&] { deleteToolbar(); });
        skipErrors([&] { keepPickerAccount(); });
        skipErrors([&] { removePicker(); });
    } else if (isAccount()) {
        skipErrors([&] { unloadGrid(); });
    } else if (isActivity()) {
        skipErrors([&] { deleteToolbar(); });
        dropActivityControl();
    }
}

// A click acts only in the window whose key the button carries.
void QuillOrvakIns::saveAndCloseClicked(const outlook::CommandBarControlPtr& button, bool& cancelDefault) {
    // A null button, or one carrying another window's key, does nothing.
    if (!button || button->tag() != sKeyValue) return;
    if (isAccount()) accountSaveAndClose(cancelDefault);
    else if (isContact()) contactSaveAndClose(cancelDefault);
    else if (isActivity()) activitySaveAndClose();
}

void QuillOrvakIns::customAction(const outlook::ActionPtr& action, bool& cancel) {
    const bool account = isAccount();
    // Only an action whose name matches the add-in's, ignoring case, is handled; others keep their
    // default.
    if (!action || !runtime::equalsNoCase(action->name, account ? AccountActionName : ContactActionName)) return;
    const auto& item = *InspectorItem__;
    skipErrors([&] {
        if (account) {
            // Mode 0 passes the account name and code, while mode 1 passes the contact's full name
            // and contact code.
            main_.showActivities(0, userText(item, AccountNameProperty), userText(item, AccountCodeProperty), "");
        } else {
            main_.showActivities(1, item.text("FullName"), "", userText(item, ContactCodeProperty));
        }
    });
    // cancel is set even if showing the activities failed.
    cancel = true;
}

void QuillOrvakIns::hideDeleteAndAllFields() {
    skipErrors([&] {
        if (auto remove = inspector_->commandBars()->findControl(std::nullopt, outlook::builtin::Delete)) {
            remove->setVisible(false);
        }
    });
    skipErrors([&] { inspector_->hideFormPage("All Fields"); });
}

QuillOrvakInsPtr QuillOrvakInspectors::Add(QuillOrvakClass& main, const outlook::InspectorPtr& inspector,
                                           const std::string& key, bool asAccount) {
    auto entry = std::make_shared<QuillOrvakIns>(main, inspector, key);
    // The entry is listed before attach runs, so it stays registered even if attach throws.
    entries_.push_back(entry);
    entry->attach(asAccount);
    return entry;
}

// A linear search; since Add does not check keys, the first entry with a repeated key wins.
QuillOrvakInsPtr QuillOrvakInspectors::Item(std::string_view key) const {
    auto found = std::find_if(entries_.begin(), entries_.end(),
                              [&](const QuillOrvakInsPtr& entry) { return entry->sKeyValue == key; });
    return found == entries_.end() ? nullptr : *found;
}

void QuillOrvakInspectors::Delete(std::string_view key) {
    std::erase_if(entries_, [&](const QuillOrvakInsPtr& entry) {
        if (entry->sKeyValue != key) return false;
        // Detaching before erasing stops the handlers even while another holder keeps the entry
        // alive.
        entry->detach();
        return true;
    });
}

void QuillOrvakInspectors::deleteClosed() {
    std::erase_if(entries_, [](const QuillOrvakInsPtr& entry) {
        if (!entry->Closed()) return false;
        entry->detach();
        return true;
    });
}

void QuillOrvakInspectors::clear() {
    for (const auto& entry : entries_) entry->detach();
    entries_.clear();
}

}  // namespace addin
