// Account items in their windows: opened with the contacts grid, saved with the name checks into
// QMACCOUNT and the history, closed.
#include "addin/addin_state.h"
#include "addin/control_calls.h"
#include "addin/item_records.h"
#include "addin/quill_orvak_class.h"
#include "addin/quill_orvak_ins.h"

#include "common/form_names.h"
#include "db/sql_text.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/runtime/skip.h"
#include "platform/runtime/text.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_box.h"
#include "platform/win/window_table.h"

namespace addin {

using runtime::skipErrors;
using runtime::Variant;
namespace form = common::form;

// Shown with the product title as caption when a save finds the cleaned "FileAs" empty, and when
// Save and Close finds the trimmed "FileAs" empty.
inline constexpr const char* AccountNameMandatory = "Entry of Account Name is Mandatory.";
inline constexpr const char* AccountDuplicated = "Duplication of Account is not allowed.";

// Decides at open time whether the window may stay open. While synchronising it is cancelled and
// discarded. A new item is allowed only when a template item is pending or the create-account mark
// is set. That mark is consumed here, so the next new item needs it again. An existing item hides
// "All Fields" and gets an enabled grid for its stored account code.
void QuillOrvakIns::accountOpen(bool& cancel) {
    auto& state = addInState();
    const auto& item = InspectorItem__;
    if (state.synchronisingNow) {
        cancel = true;
        closed_ = true;
        skipErrors([&] { item->close(outlook::CloseMode::Discard); });
        return;
    }
    if (IsItemNew__) {
        if (!state.templateItemPending && !state.createAccountMark) {
            cancel = true;
            closed_ = true;
            return;
        }
        state.createAccountMark = false;
        hideDeleteAndAllFields();
        // A new account has no stored code yet, so the grid is shown disabled against the
        // reference number.
        setUpGrid(false, ReferenceNumber__);
        return;
    }
    skipErrors([&] { inspector_->hideFormPage("All Fields"); });
    setUpGrid(true, userText(*item, AccountCodeProperty));
}

// Hands the contacts grid on the general page the shared database, application, namespace and
// accounts folder items, then asks it to display. A failure part-way is swallowed and leaves only
// the properties set before it.
void QuillOrvakIns::setUpGrid(bool enabled, const std::string& customer) {
    skipErrors([&] {
        grid_ = inspector_->modifiedFormPages()->item(form::GeneralPage)->controls()->item(form::ContactEntry);
        setControl(grid_, "IsDbPassed", true);
        setControl(grid_, "DaoDatabase", Variant(runtime::ObjectPtr(main_.quill().database())));
        setControl(grid_, "Enabled", enabled);
        setControl(grid_, "OutlookObject", Variant(runtime::ObjectPtr(main_.application())));
        setControl(grid_, "OutlookNameSpace", Variant(runtime::ObjectPtr(main_.nameSpace())));
        setControl(grid_, "OutlookItemsObject", Variant(runtime::ObjectPtr(main_.accountsFolder()->items())));
        setControl(grid_, "Customer", customer);
        setControl(grid_, "MessageCaption", addInState().productTitle);
        callControl(grid_, "Display");
    });
}

void QuillOrvakIns::unloadGrid() {
    if (!grid_) return;
    // grid_ is cleared before the calls, so a second unload, from the write or the close path,
    // returns at once.
    const auto grid = std::exchange(grid_, nullptr);
    skipErrors([&] { callControl(grid, "unloadForms"); });
    skipErrors([&] {
        const auto controls = inspector_->modifiedFormPages()->item(form::GeneralPage)->controls();
        controls->remove(grid->name());
        controls->item(form::Notes)->setVisible(true);
    });
}

void QuillOrvakIns::accountCaption() {
    const std::string fileAs = runtime::trim(InspectorItem__->text("FileAs"));
    // For example, " Acme " gives "Acme - Quillmark Account", and a blank "FileAs" gives "Untitled
    // - Quillmark Account".
    const std::string caption = (fileAs.empty() ? std::string("Untitled") : fileAs) + " - Quillmark Account";
    if (inspector_->isShown()) win::windows().setText(inspector_->window(), caption);
}

void QuillOrvakIns::accountWrite(bool& cancel) {
    if (!isCurrent()) return;
    auto& state = addInState();
    const auto& item = InspectorItem__;
    // The cleaned name is written back before any check, so the stored "FileAs" is the text that
    // is validated and saved.
    const std::string name = withoutBars(item->text("FileAs"));
    item->set("FileAs", name);
    if (name.empty()) {
        ui::msgBox(AccountNameMandatory, ui::vbInformation, state.productTitle);
        cancel = true;
        item->set("FileAs", std::string());
        return;
    }
    // A read-only window writes nothing to the database and only marks the account selection
    // active.
    if (InspectorReadOnly) {
        state.accountSelectionActive = true;
        return;
    }
    auto& database = *main_.quill().database();
    bool duplicate = false;
    skipErrors([&] {
        std::string query = "select Account from QMACCOUNT where Account = " + db::sqlText(name);
        // A new item not yet saved has no row of its own, so any row with the name is a duplicate.
        // Otherwise its own AccountId row is excluded. For example, resaving "Acme" under
        // reference R1 fails only if another account is also named "Acme".
        if (!(IsItemNew__ && !savedOnce_)) query += " and AccountId <> " + db::sqlText(ReferenceNumber__);
        auto rows = database.CreateSnapshot(query);
        // Any row found means a duplicate. A failed query leaves duplicate false, so the save goes
        // on.
        duplicate = !rows->Eof();
        rows->Close();
    });
    if (duplicate) {
        ui::msgBox(AccountDuplicated, ui::vbInformation, state.productTitle);
        cancel = true;
        return;
    }
    // On the first save of an item without a code, it stamps code and name and adds the custom
    // action. Now that the account exists, the grid is enabled against the reference number.
    if (!savedOnce_ && userText(*item, AccountCodeProperty).empty()) {
        skipErrors([&] {
            setUserText(*item, AccountCodeProperty, ReferenceNumber__);
            setUserText(*item, AccountNameProperty, name);
        });
        savedOnce_ = true;
        skipErrors([&] { addCustomAction(*item, AccountActionName); });
        skipErrors([&] {
            if (!grid_) return;
            setControl(grid_, "Enabled", true);
            setControl(grid_, "Customer", ReferenceNumber__);
            callControl(grid_, "Display");
        });
    }
    // Also set for items that already carried a code, so later saves and the close treat them as
    // saved.
    savedOnce_ = true;
    const std::string code = ReferenceNumber__;
    skipErrors([&] {
        setUserText(*item, AccountNameProperty, name);
        item->set("CompanyName", name);
        item->save();
        // The last code and name are recorded only when the item's save did not fail, since they
        // sit after it in the same guarded block.
        state.lastAccountCode = code;
        state.lastAccountName = name;
    });
    skipErrors([&] {
        storeItemAttachments(main_.quill(), *item, {.accountId = code, .account = name, .contactId = "", .contact = ""});
    });
    // Each database step is guarded on its own, so a failure in one still lets the others run.
    skipErrors([&] { writeAccountRow(database, *item, code, name, RowTexts::AsTheyAre); });
    skipErrors([&] { carryAccountName(database, code, name); });
    // closing_ comes from accountClose. When the close arrived before a first save, this write
    // finishes the close by unloading the grid.
    if (closing_) {
        unloadGrid();
        closed_ = true;
    }
}

// Checks the name before the write runs and marks the close as Save and Close. A read-only window
// also marks the account selection active.
void QuillOrvakIns::accountSaveAndClose(bool& cancelDefault) {
    makeCurrent();
    auto& state = addInState();
    if (runtime::trim(InspectorItem__->text("FileAs")).empty()) {
        ui::msgBox(AccountNameMandatory, ui::vbInformation, state.productTitle);
        cancelDefault = true;
        return;
    }
    closingBySaveAndClose_ = true;
    skipErrors([&] { deleteToolbar(); });
    if (InspectorReadOnly) state.accountSelectionActive = true;
}

// On an item never saved this only marks closing_, leaving the unload to accountWrite. A saved
// item unloads the grid and closes with save.
void QuillOrvakIns::accountClose(bool&) {
    if (!isCurrent()) return;
    closing_ = true;
    if (!savedOnce_) return;
    closed_ = true;
    unloadGrid();
    skipErrors([&] { InspectorItem__->close(outlook::CloseMode::Save); });
}

}  // namespace addin
