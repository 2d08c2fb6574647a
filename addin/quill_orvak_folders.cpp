// The folders the main window watches: items arriving in the accounts and Contacts folders, and
// the folders' events heard once a session.
#include "addin/addin_helpers.h"
#include "addin/addin_state.h"
#include "addin/deleted_items.h"
#include "addin/item_records.h"
#include "addin/quill_orvak_class.h"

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

namespace addin {

using runtime::skipErrors;
using db::sqlText;

namespace {

// Hears items arriving in the accounts, Contacts, Deleted Items and Tasks folders, as well as the
// calendar and notes. A contact dropped into the accounts or Contacts folder becomes a new item of
// the add-in's own form, with a fresh code and a database row. The accounts, Contacts and Tasks
// handlers share the arriving_ flag. A Raised guard sets it for the length of a handler, so the
// handler's own saves do not re-enter, and nothing is handled during a synchronisation. An item
// whose code already has a row only gets its new entry identifier written back.
struct Raised {
    explicit Raised(bool& flag) : flag_(flag) { flag_ = true; }
    ~Raised() { flag_ = false; }
    bool& flag_;
};

// The message class is upper-cased before an exact comparison, so any case of IPM.Contact matches
// but a longer class does not.
bool isContactItem(const outlook::Item& item) { return runtime::ucase(item.messageClass()) == "IPM.CONTACT"; }

// The row of the code, given the item's new entry identifier and marked synchronised again; false
// when the table has no row of the code.
bool rowTakesBack(dao::Database& database, const std::string& table, const std::string& key, const std::string& code,
                  const outlook::Item& item) {
    // The code passes through sqlText before it is joined into the query; table and key are joined
    // as given.
    auto row = database.CreateDynaset("select " + key + ",EntryId,IsSynchronised from " + table + " where " + key +
                                      " =" + sqlText(code));
    // With no row, the dynaset is closed before returning.
    if (row->Eof()) {
        row->Close();
        return false;
    }
    // Edit, the field writes and then Update is the order the recordset needs. IsSynchronised is
    // written as the text "1".
    row->Edit();
    (*row)["EntryId"] = item.entryId();
    (*row)["IsSynchronised"] = std::string("1");
    row->Update();
    row->Close();
    return true;
}

}  // namespace

void QuillOrvakClass::hookFolderEvents() {
    auto watch = [this](const outlook::FolderPtr& folder, void (QuillOrvakClass::*arrived)(const outlook::ItemPtr&)) {
        if (!folder) return;
        auto items = folder->items();
        // items is captured so that the collection the event belongs to stays referenced while
        // connected.
        connections_.push_back(items->ItemAdd.connect([this, arrived, items](const outlook::ItemPtr& item) {
            // The guard skips an arrival while another of these handlers runs or a synchronisation
            // is adding items.
            if (arriving_ || addInState().synchronisingNow) return;
            Raised raised(arriving_);
            (this->*arrived)(item);
        }));
    };
    watch(accountsFolder_, &QuillOrvakClass::accountArrived);
    watch(contactsFolder_, &QuillOrvakClass::contactArrived);
    // Deleted Items hears every arrival, its own handlers' moves back included.
    skipErrors([&] {
        auto items = namespace_->getDefaultFolder(outlook::DefaultFolder::DeletedItems)->items();
        connections_.push_back(items->ItemAdd.connect([this, items](const outlook::ItemPtr& item) {
            skipErrors([&] { deletedItemArrived(item); });
        }));
    });
    skipErrors([&] { watch(namespace_->getDefaultFolder(outlook::DefaultFolder::Tasks), &QuillOrvakClass::taskArrived); });
    watchCalendar();
    skipErrors([&] { watchNotes(); });
}

// The steps run in order. If the code has a row, the item is only re-linked. Otherwise the item is
// saved, and it goes on only when it is a contact, its code is neither lastAccountCreatedHere nor
// startupCode, and account selection is active. An empty code skips the row lookup.
void QuillOrvakClass::accountArrived(const outlook::ItemPtr& item) {
    auto& state = addInState();
    auto& database = *quill_.database();
    std::string code;
    skipErrors([&] { code = userText(*item, AccountCodeProperty); });
    bool takenBack = false;
    if (!code.empty()) skipErrors([&] { takenBack = rowTakesBack(database, "QMACCOUNT", "AccountId", code, *item); });
    if (takenBack) return;
    skipErrors([&] { item->save(); });
    if (!isContactItem(*item) || (!code.empty() && (code == state.lastAccountCreatedHere || code == state.startupCode)) ||
        !state.accountSelectionActive) {
        return;
    }
    std::string company;
    skipErrors([&] {
        const std::string accountName = userText(*item, AccountNameProperty);
        // The account name property, when set, overrides CompanyName; bars are then removed from
        // the name the checks use.
        if (!accountName.empty()) item->set("CompanyName", accountName);
        company = withoutBars(item->text("CompanyName"));
    });
    // A blank name tells the user and then deletes the dropped item without asking.
    if (company.empty()) {
        ui::msgBox("Entry of Account Name is Mandatory.", ui::vbInformation, state.productTitle);
        skipErrors([&] { deleteWithoutQuestion(*item); });
        return;
    }
    bool duplicate = false;
    skipErrors([&] {
        // If the query throws, duplicate stays false and the account is created.
        auto rows = database.CreateSnapshot("select Account from QMACCOUNT where Account = " + sqlText(company));
        duplicate = !rows->Eof();
        rows->Close();
    });
    if (duplicate) {
        ui::msgBox("Duplication of Account is not allowed.", ui::vbInformation, state.productTitle);
        skipErrors([&] { deleteWithoutQuestion(*item); });
        return;
    }
    outlook::ItemPtr account;
    skipErrors([&] {
        // The new account comes from the account template in accountsFolder_. It gets the dropped
        // item's properties plus CompanyName and the custom action, and it is saved before it has
        // a code.
        account = application_->createItemFromTemplate(quill_.dataDrive() + std::string(common::form::AccountTemplate),
                                                       accountsFolder_);
        auto properties = droppedContactProperties();
        properties.push_back("CompanyName");
        copyProperties(*item, *account, properties);
        addCustomAction(*account, AccountActionName);
        account->save();
    });
    // If creation failed, the dropped item is kept.
    if (!account) return;
    // The fresh code goes to the item, the row and lastAccountCreatedHere, so a later arrival of
    // this item returns at the code check.
    const std::string fresh = quill_.newUniqueCode();
    skipErrors([&] {
        setUserText(*account, AccountCodeProperty, fresh);
        setUserText(*account, AccountNameProperty, company);
        account->set("FileAs", company);
    });
    // Each step is swallowed on its own, so a failed row write still leaves a saved account.
    skipErrors([&] { writeAccountRow(database, *account, fresh, company, RowTexts::AsTheyAre, true); });
    skipErrors([&] { account->save(); });
    state.lastAccountCreatedHere = fresh;
    // The dropped original is deleted last, after its replacement exists.
    skipErrors([&] { deleteWithoutQuestion(*item); });
}

// Follows the accountArrived path, but with QMCONTACT and lastContactCreatedHere. The name check
// uses first, middle and last name, there is no duplicate check, the copy goes into the template's
// default folder, and the account code and name are cleared on it.
void QuillOrvakClass::contactArrived(const outlook::ItemPtr& item) {
    auto& state = addInState();
    auto& database = *quill_.database();
    std::string code;
    skipErrors([&] { code = userText(*item, ContactCodeProperty); });
    bool takenBack = false;
    if (!code.empty()) skipErrors([&] { takenBack = rowTakesBack(database, "QMCONTACT", "ContactId", code, *item); });
    if (takenBack) return;
    skipErrors([&] { item->save(); });
    if (!isContactItem(*item) || (!code.empty() && (code == state.lastContactCreatedHere || code == state.startupCode)) ||
        !state.contactSelectionActive) {
        return;
    }
    if (contactName(item->text("FirstName"), item->text("MiddleName"), item->text("LastName")).empty()) {
        ui::msgBox("Entry of Contact Name is Mandatory.", ui::vbInformation, state.productTitle);
        skipErrors([&] { deleteWithoutQuestion(*item); });
        return;
    }
    outlook::ItemPtr contact;
    skipErrors([&] {
        contact = application_->createItemFromTemplate(quill_.dataDrive() + std::string(common::form::ContactTemplate));
        copyProperties(*item, *contact, droppedContactProperties());
        addCustomAction(*contact, ContactActionName);
        contact->save();
    });
    if (!contact) return;
    const std::string fresh = quill_.newUniqueCode();
    skipErrors([&] {
        setUserText(*contact, ContactCodeProperty, fresh);
        setUserText(*contact, AccountCodeProperty, "");
        setUserText(*contact, AccountNameProperty, "");
    });
    // The name is read from the copy after the properties were copied onto it.
    const std::string name = contactName(contact->text("FirstName"), contact->text("MiddleName"), contact->text("LastName"));
    skipErrors([&] { writeContactRow(database, *contact, fresh, name, RowTexts::AsTheyAre); });
    skipErrors([&] { contact->save(); });
    state.lastContactCreatedHere = fresh;
    skipErrors([&] { deleteWithoutQuestion(*item); });
}

}  // namespace addin
