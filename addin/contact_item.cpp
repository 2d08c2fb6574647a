// Contact items in their windows: opened with the account picker in the company box's place,
// saved into QMCONTACT and the history, closed with the page as it was.
#include "addin/addin_state.h"
#include "addin/control_calls.h"
#include "addin/item_records.h"
#include "addin/quill_orvak_class.h"
#include "addin/quill_orvak_ins.h"
#include "addin/toolbar.h"

#include "common/directories.h"
#include "common/form_names.h"
#include "platform/outlook/session/form_template.h"
#include "platform/outlook/item.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/skip.h"
#include "platform/runtime/text.h"
#include "platform/ui/message_box.h"

namespace addin {

using runtime::skipErrors;
using runtime::Variant;
namespace form = common::form;

// Shown by contactWrite and contactSaveAndClose when the first, middle and last names are all
// blank after trimming.
inline constexpr const char* ContactNameMandatory = "Entry of Contact Name is Mandatory.";
// Shown by contactSaveAndClose when the picker holds a code without a name, a name without a code,
// or typed text with nothing chosen.
inline constexpr const char* InvalidAccount = "Please select a valid Account.";
// The picker is added under this name. removePicker removes it by the name the control itself
// reports.
inline constexpr std::string_view PickerName = "QMName1";

namespace {

// contactWrite strips bars from these four and blanks all four when the names are empty.
// namesEmpty looks only at the first three.
const char* const NameProperties[] = {"FirstName", "MiddleName", "LastName", "FullName"};

// True only when first, middle and last names are all blank after trimming. FullName is not
// consulted, so text held only in FullName still counts as empty.
bool namesEmpty(const outlook::Item& item) {
    return runtime::trim(item.text("FirstName")).empty() && runtime::trim(item.text("MiddleName")).empty() &&
           runtime::trim(item.text("LastName")).empty();
}

}  // namespace

// Decides whether the window may open at all, then fits it with the form pages, the toolbar and
// the account picker, in that order.
void QuillOrvakIns::contactOpen(bool& cancel) {
    auto& state = addInState();
    const auto& item = InspectorItem__;
    // The add-in itself opens this item, either as a template in place of what was asked for or
    // after its New Contact command set the mark.
    const bool addInOpening = state.templateItemPending || state.createContactMark;
    // While synchronising, every contact window is refused and its item is closed without saving.
    if (state.synchronisingNow) {
        cancel = true;
        closed_ = true;
        skipErrors([&] { item->close(outlook::CloseMode::Discard); });
        return;
    }
    // A new contact the person opened directly, without the add-in or a control, is refused.
    // Unlike the case above, there is no discard call.
    if (IsItemNew__ && !addInOpening && !state.contactByControl) {
        cancel = true;
        closed_ = true;
        return;
    }
    if (addInOpening) hideDeleteAndAllFields();
    // Item events now act in this inspector. The selection flag is lowered so the folder view's
    // handlers stand aside.
    makeCurrent();
    state.contactSelectionActive = false;
    if (IsItemNew__) {
        // The mark is used only once. Clearing it means the next plain new contact is refused
        // again unless the mark is set anew.
        state.createContactMark = false;
        skipErrors([&] { main_.carryReplacedContact(*item); });
        skipErrors([&] { item->set("Sensitivity", 0); });
    }
    skipErrors([&] { inspector_->hideFormPage("All Fields"); });
    // This must come before placePicker, which needs the General page's Company box.
    skipErrors([&] { giveContactFormPages(); });
    skipErrors([&] { addToolbar(); });
    skipErrors([&] { inspector_->setWindowState(outlook::WindowState::Maximized); });
    // A contact made by a control starts with the account saved last. Other new contacts start
    // blank. Existing ones show the account held in their user properties.
    if (IsItemNew__ && state.contactByControl) {
        placePicker(state.lastAccountName, state.lastAccountCode);
    } else if (IsItemNew__) {
        placePicker("", "");
    } else {
        placePicker(userText(*item, AccountNameProperty), userText(*item, AccountCodeProperty));
    }
}

// A contact that came without the contact form (an import, a vCard, a control's new item) is
// shown with the form's pages, whose company box the picker takes, as the client's own contact form had one.
void QuillOrvakIns::giveContactFormPages() {
    // A General page that is already present means the form's pages are there, so nothing is added
    // twice.
    const auto pages = inspector_->modifiedFormPages();
    if (pages->find(form::GeneralPage)) return;
    const auto contactForm =
        outlook::readFormTemplate(common::hostPath(main_.quill().dataDrive() + std::string(form::ContactTemplate))).form;
    for (const auto& layout : contactForm.pages) {
        const auto page = pages->add(layout.name);
        // Each control is added on its own, so one that fails does not stop the rest.
        for (const auto& control : layout.controls) skipErrors([&] { page->controls()->add(control); });
    }
}

// Hides the Company box and puts the picker on exactly its rectangle, right after it in tab order,
// with the label reading "Account". All steps share one skipErrors block, so a failing step leaves
// the later ones undone.
void QuillOrvakIns::placePicker(const std::string& name, const std::string& code) {
    skipErrors([&] {
        const auto controls = inspector_->modifiedFormPages()->item(form::GeneralPage)->controls();
        const auto company = controls->item(form::Company);
        company->setVisible(false);
        setControl(controls->item(form::CompanyLabel), "Caption", std::string("Account"));
        picker_ = controls->add(form::NamePickerClassId, std::string(PickerName));
        picker_->move(company->left(), company->top(), company->width(), company->height());
        picker_->setTabIndex(company->tabIndex() + 1);
        setControl(picker_, "QMOutlook", true);
        setControl(picker_, "IsDbPassed", true);
        setControl(picker_, "DaoDatabase", Variant(runtime::ObjectPtr(main_.quill().database())));
        // With both name and code empty, the picker stays blank.
        if (name.empty() && code.empty()) return;
        setControl(picker_, "QMName", name);
        // QMAccountID and QMId both take the code. Later reads use QMId.
        setControl(picker_, "QMAccountID", code);
        setControl(picker_, "QMId", code);
    });
}

// Takes a trimmed copy of the picker's account before the picker is removed. pickerKept_ tells
// contactWrite that the copy may stand in for the control.
void QuillOrvakIns::keepPickerAccount() {
    if (!picker_) return;
    pickerCode_ = runtime::trim(runtime::textOrEmpty(picker_->getProperty("QMId")));
    pickerName_ = runtime::trim(runtime::textOrEmpty(picker_->getProperty("QMName")));
    pickerKept_ = true;
}

void QuillOrvakIns::removePicker() {
    if (!picker_) return;
    // picker_ is emptied first, so a second call does nothing and contactWrite no longer reads a
    // removed control.
    const auto picker = std::exchange(picker_, nullptr);
    skipErrors([&] { callControl(picker, "unloadForms"); });
    skipErrors([&] {
        const auto controls = inspector_->modifiedFormPages()->item(form::GeneralPage)->controls();
        controls->remove(picker->name());
        controls->item(form::Company)->setVisible(true);
        // The Company box and its label come back, with the label reading "Company :" rather than
        // the original caption.
        setControl(controls->item(form::CompanyLabel), "Caption", std::string("Company :"));
    });
}

void QuillOrvakIns::addToolbar() {
    auto& bars = *inspector_->commandBars();
    // An existing bar of that name is reused. A failed lookup leaves toolbar_ null, so a new bar
    // is added at the top.
    skipErrors([&] { toolbar_ = bars.item(runtime::CollectionIndex(std::string(ToolbarName))); });
    if (!toolbar_) toolbar_ = bars.add(std::string(ToolbarName), outlook::BarPosition::Top, false, true);
    auto button = CreateAddInCommandBarButton(addInState().progId, toolbar_, "New Account", "New Account", "New Account",
                                              5435, false, outlook::ButtonStyle::IconAndCaption);
    // Without a button no Click handler is connected.
    if (!button) return;
    button->setCaption("Account");
    auto weak = weak_from_this();
    // The handler holds only a weak pointer, so it does not keep a closed window's wrapper alive.
    // It always cancels the default action and acts only while this inspector is current.
    connections_.push_back(button->Click.connect([weak](const outlook::CommandBarControlPtr&, bool& cancelDefault) {
        cancelDefault = true;
        auto entry = weak.lock();
        if (!entry || !entry->isCurrent()) return;
        skipErrors([&] { entry->main_.newAccount(); });
    }));
}

void QuillOrvakIns::deleteToolbar() {
    if (!toolbar_) return;
    // toolbar_ is emptied before removal, so a repeated call does nothing.
    const auto bar = std::exchange(toolbar_, nullptr);
    bar->remove();
}

// Runs on each save of the current inspector. It cleans the names, refuses empty ones, gives a
// code at the first save, copies the picker's account to the item, saves, then writes attachments,
// the QMCONTACT row and the name into the history tables.
void QuillOrvakIns::contactWrite(bool& cancel) {
    if (!isCurrent()) return;
    auto& state = addInState();
    const auto& item = InspectorItem__;
    for (const char* property : NameProperties) {
        skipErrors([&] {
            const std::string cleaned = withoutBars(item->text(property));
            // The property is written back only when the bar removal changed it.
            if (cleaned != item->text(property)) item->set(property, cleaned);
        });
    }
    // For example, "Ann", "" and " Lee" give trim("Ann" + " " + trim(" Lee")), which is "Ann Lee".
    const std::string name = contactName(item->text("FirstName"), item->text("MiddleName"), item->text("LastName"));
    if (namesEmpty(*item)) {
        ui::msgBox(ContactNameMandatory, ui::vbInformation, state.productTitle);
        cancel = true;
        for (const char* property : NameProperties) skipErrors([&] { item->set(property, std::string()); });
        return;
    }
    // A read-only contact is not written. The folder view's handlers take over again.
    if (InspectorReadOnly) {
        state.contactSelectionActive = true;
        return;
    }
    // An item without a code gets one at its first save here, whether new or not: an empty
    // code would share one row with every other such item.
    if (!savedOnce_ && userText(*item, ContactCodeProperty).empty()) {
        skipErrors([&] {
            // The account is cleared with the new code. The picker step below writes it again when
            // there is a picker or a kept copy.
            setUserText(*item, AccountCodeProperty, "");
            setUserText(*item, AccountNameProperty, "");
            ReferenceNumber__ = main_.quill().newUniqueCode();
            setUserText(*item, ContactCodeProperty, ReferenceNumber__);
        });
        skipErrors([&] { addCustomAction(*item, ContactActionName); });
    }
    // This is set before the save below runs. contactClose then closes with Save instead of
    // leaving the close to the window.
    savedOnce_ = true;
    skipErrors([&] {
        std::string code = pickerCode_, account = pickerName_;
        // The live picker is read unless the window is closing and a copy was kept. Without a
        // picker the kept copy is used, and with neither the account stays as it is.
        if (picker_ && !(closing_ && pickerKept_)) {
            code = runtime::trim(runtime::textOrEmpty(picker_->getProperty("QMId")));
            account = runtime::trim(runtime::textOrEmpty(picker_->getProperty("QMName")));
        } else if (!pickerKept_) {
            return;  // no picker on this form: the account stays as it is
        }
        // CompanyName mirrors the account, so the Company box shows it once the picker is gone.
        item->set("CompanyName", account);
        setUserText(*item, AccountNameProperty, account);
        setUserText(*item, AccountCodeProperty, code);
    });
    const std::string code = ReferenceNumber__;
    skipErrors([&] { item->save(); });
    skipErrors([&] {
        // The attachments are filed under this contact, with no account.
        storeItemAttachments(main_.quill(), *item, {.accountId = "", .account = "", .contactId = code, .contact = name});
    });
    auto& database = *main_.quill().database();
    // The history and activity rows carrying this contact code take the new name as well.
    skipErrors([&] { writeContactRow(database, *item, code, name, RowTexts::AsTheyAre); });
    skipErrors([&] { carryContactName(database, code, name); });
    // During a close, the picker goes after its account was written.
    if (closing_) {
        removePicker();
        closed_ = true;
    }
}

// Checks the picker before the default Save and Close goes ahead. A read-only contact with empty
// names only raises the selection flag and is let through.
void QuillOrvakIns::contactSaveAndClose(bool& cancelDefault) {
    makeCurrent();
    auto& state = addInState();
    if (namesEmpty(*InspectorItem__)) {
        if (InspectorReadOnly) {
            state.contactSelectionActive = true;
        } else {
            ui::msgBox(ContactNameMandatory, ui::vbInformation, state.productTitle);
            cancelDefault = true;
            return;
        }
    }
    std::string code, name, typed;
    if (picker_) {
        code = runtime::trim(runtime::textOrEmpty(picker_->getProperty("QMId")));
        name = runtime::trim(runtime::textOrEmpty(picker_->getProperty("QMName")));
        typed = runtime::trim(runtime::textOrEmpty(picker_->getProperty("sName")));
    }
    // The code and the name must both be set or both be empty. For example, a code with an empty
    // name, or an empty pair while "sName" holds typed text, is refused.
    if (code.empty() != name.empty() || (code.empty() && name.empty() && !typed.empty())) {
        ui::msgBox(InvalidAccount, ui::vbInformation, state.productTitle);
        cancelDefault = true;
        return;
    }
    // The accepted pair becomes the kept copy, which contactWrite uses once closing_ is set.
    pickerCode_ = code;
    pickerName_ = name;
    pickerKept_ = true;
    closingBySaveAndClose_ = true;
    skipErrors([&] { deleteToolbar(); });
}

// A window without modified form pages is dropped unsaved and its events are turned off. Otherwise
// the close is marked, and a contact that was never saved is left to the window's own close.
void QuillOrvakIns::contactClose(bool&) {
    if (!isCurrent()) return;
    if (inspector_->modifiedFormPages()->count() == 0) {
        skipErrors([&] { InspectorItem__->close(outlook::CloseMode::Discard); });
        closed_ = true;
        DisableEvents = true;
        return;
    }
    closing_ = true;
    if (!savedOnce_) return;
    closed_ = true;
    skipErrors([&] { deleteToolbar(); });
    // The copy must be taken before removePicker empties picker_. If the closing save reaches
    // contactWrite, it writes this copy.
    skipErrors([&] { keepPickerAccount(); });
    removePicker();
    skipErrors([&] { InspectorItem__->close(outlook::CloseMode::Save); });
}

}  // namespace addin
