/*
 * Moves contact and account items to and from the database. It reads and writes trimmed user
 * properties, fills QMACCOUNT and QMCONTACT rows from fixed field-to-property tables, carries
 * renamed accounts and contacts into QMAUDIT and QMACTIVITY, and files an item's attachments with
 * one Document history row. A row writer edits the row whose code matches, or adds one. A property
 * copier for dropped contacts closes the file.
 */
#include "addin/item_records.h"

#include "addin/addin_helpers.h"

#include "db/sql_text.h"
#include "mailtrack/attachment_store.h"
#include "platform/outlook/actions.h"
#include "platform/outlook/attachments.h"
#include "platform/outlook/item.h"
#include "platform/outlook/user_properties.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/skip.h"
#include "platform/runtime/text.h"
#include "platform/win/clock.h"
#include "platform/win/installation.h"

#include <filesystem>
#include <utility>
#include <vector>

namespace addin {

using db::sqlText;

// A missing or non-text value gives an empty string. Surrounding blanks are trimmed.
std::string userText(const outlook::Item& item, std::string_view name) {
    return runtime::trim(runtime::textOrEmpty(item.userProperties()->value(name)));
}

// The property goes through add as a Text property, and the value is set on what add returns.
void setUserText(const outlook::Item& item, std::string_view name, const std::string& value) {
    item.userProperties()->add(name, outlook::UserPropertyType::Text, true)->setValue(value);
}

void addCustomAction(const outlook::Item& item, std::string_view name) {
    // An action of that name is added once only and shown on the menu.
    if (item.actions()->find(name)) return;
    auto action = item.actions()->add();
    action->name = std::string(name);
    action->showOn = outlook::ActionShowOn::Menu;
}

// removeCharacter also trims, so " Ann|Lee " becomes "AnnLee".
std::string withoutBars(std::string_view name) { return removeCharacter(name, "|"); }

// The middle and last names are joined first, so an empty middle name leaves no double blank. For
// example, "Ann", "", "Lee" gives "Ann Lee".
std::string contactName(const std::string& first, const std::string& middle, const std::string& last) {
    return runtime::trim(runtime::trim(first) + " " + runtime::trim(runtime::trim(middle) + " " + runtime::trim(last)));
}

namespace {

using Pairs = std::vector<std::pair<const char*, const char*>>;

// Row field and item property of the same meaning.
const Pairs AccountFields = {
    {"BusinessAddress", "BusinessAddress"}, {"BusinessAddressCity", "BusinessAddressCity"},
    {"BusinessAddressCountry", "BusinessAddressCountry"}, {"BusinessAddressPostOfficeBox", "BusinessAddressPostOfficeBox"},
    {"BusinessAddressPostalCode", "BusinessAddressPostalCode"}, {"BusinessAddressState", "BusinessAddressState"},
    {"BusinessAddressStreet", "BusinessAddressStreet"}, {"Department", "Department"},
    {"MailingAddress", "MailingAddress"}, {"OfficeLocation", "OfficeLocation"},
    {"BusinessFaxNumber", "BusinessFaxNumber"}, {"ComputerNetworkName", "ComputerNetworkName"}, {"FTPSite", "FTPSite"},
    {"ISDNNumber", "ISDNNumber"}, {"OtherFaxNumber", "OtherFaxNumber"},
    {"OrganizationalIDNumber", "OrganizationalIDNumber"}, {"BusinessTelephoneNumber", "BusinessTelephoneNumber"},
    {"Business2TelephoneNumber", "Business2TelephoneNumber"},
    {"CompanyMainTelephoneNumber", "CompanyMainTelephoneNumber"}, {"OtherTelephoneNumber", "OtherTelephoneNumber"},
    {"PrimaryTelephoneNumber", "PrimaryTelephoneNumber"}, {"RadioTelephoneNumber", "RadioTelephoneNumber"},
    {"Telex", "TelexNumber"}, {"Webaddress", "WebPage"},
};
// These account columns are blanked on every write, whatever the item holds.
const std::vector<const char*> AccountEmptyFields = {
    "City", "Country/Region", "Location", "OfficeLocationCity", "OfficeLocationCountry", "OfficeLocationPostOfficeBox",
    "OfficeLocationPostalCode", "OfficeLocationState", "OfficeLocationStreet", "PostOfficeBox", "State",
    "StreetAddress", "ZIP/PostalCode",
};

// The pairs for contacts. A few row fields take a property of another name, such as Nickname from
// NickName.
const Pairs ContactFields = {
    {"BusinessAddress", "BusinessAddress"}, {"BusinessAddressCity", "BusinessAddressCity"},
    {"BusinessAddressCountry", "BusinessAddressCountry"}, {"BusinessAddressPostOfficeBox", "BusinessAddressPostOfficeBox"},
    {"BusinessAddressPostalCode", "BusinessAddressPostalCode"}, {"BusinessAddressState", "BusinessAddressState"},
    {"BusinessAddressStreet", "BusinessAddressStreet"}, {"Department", "Department"}, {"HomeAddress", "HomeAddress"},
    {"HomeAddressCity", "HomeAddressCity"}, {"HomeAddressCountry", "HomeAddressCountry"},
    {"HomeAddressPostOfficeBox", "HomeAddressPostOfficeBox"}, {"HomeAddressPostalCode", "HomeAddressPostalCode"},
    {"HomeAddressState", "HomeAddressState"}, {"HomeAddressStreet", "HomeAddressStreet"},
    {"MailingAddress", "MailingAddress"}, {"OfficeLocation", "OfficeLocation"},
    {"BusinessFaxNumber", "BusinessFaxNumber"}, {"ComputerNetworkName", "ComputerNetworkName"}, {"FTPSite", "FTPSite"},
    {"HomeFaxNumber", "HomeFaxNumber"}, {"ISDNNumber", "ISDNNumber"}, {"OtherFaxNumber", "OtherFaxNumber"},
    {"AssistantName", "AssistantName"}, {"FileAs", "FileAs"}, {"FirstName", "FirstName"}, {"FullName", "FullName"},
    {"Initials", "Initials"}, {"JobTitle", "JobTitle"}, {"LastName", "LastName"}, {"ManagerName", "ManagerName"},
    {"MiddleName", "MiddleName"}, {"ReferredBy", "ReferredBy"}, {"Title", "Title"}, {"WebPage", "WebPage"},
    {"PersonalHomePage", "PersonalHomePage"}, {"AssistantTelephoneNumber", "AssistantTelephoneNumber"},
    {"BusinessTelephoneNumber", "BusinessTelephoneNumber"}, {"Business2TelephoneNumber", "Business2TelephoneNumber"},
    {"CallbackTelephoneNumber", "CallbackTelephoneNumber"}, {"CarTelephoneNumber", "CarTelephoneNumber"},
    {"HomeTelephoneNumber", "HomeTelephoneNumber"}, {"Home2TelephoneNumber", "Home2TelephoneNumber"},
    {"MobileTelephoneNumber", "MobileTelephoneNumber"}, {"OtherTelephoneNumber", "OtherTelephoneNumber"},
    {"PagerNumber", "PagerNumber"}, {"PrimaryTelephoneNumber", "PrimaryTelephoneNumber"},
    {"RadioTelephoneNumber", "RadioTelephoneNumber"}, {"Nickname", "NickName"}, {"Telex", "TelexNumber"},
    {"TTY/TDDTelephoneNumber", "TTYTDDTelephoneNumber"},
};
// These contact columns are blanked on every write.
const std::vector<const char*> ContactEmptyFields = {
    "City", "Country/Region", "Location", "OfficeLocationCity", "OfficeLocationCountry", "OfficeLocationPostOficeBox",
    "OfficeLocationPostalCode", "OfficeLocationState", "OfficeLocationStreet", "PostOfficeBox", "State",
    "StreetAddress", "ZIP/PostalCode", "CompanyMainTelephoneNumber",
};

// Unlike withoutBars, this does not trim. AsTheyAre returns the text unchanged.
std::string cleaned(std::string text, RowTexts texts) {
    return texts == RowTexts::WithoutBars ? runtime::replaceAll(text, "|", "") : text;
}

// The address, or for an Exchange address (one holding "/") the display name.
std::string emailOf(const outlook::Item& item, char slot, bool plain) {
    // The slot picks Email1, Email2 or Email3. For example, slot '2' reads Email2Address and
    // Email2DisplayName.
    const std::string prefix = std::string("Email") + slot;
    const std::string address = item.text(prefix + "Address");
    // A plain request, or an address without '/', returns the address itself, even when it is
    // empty.
    if (plain || address.find('/') == std::string::npos) return address;
    return item.text(prefix + "DisplayName");
}

// The row of the code in the table, edited, or added when there is none.
dao::RecordsetPtr rowFor(dao::Database& database, std::string_view table, std::string_view key, const std::string& code) {
    // With several matching rows, the first is edited. The caller must set the fields, then Update
    // and Close.
    auto row = database.CreateDynaset("select * from " + std::string(table) + " where " + std::string(key) + " = " +
                                      sqlText(code));
    if (row->Eof()) {
        row->AddNew();
    } else {
        row->Edit();
    }
    return row;
}

void writeFields(dao::Recordset& row, const outlook::Item& item, const Pairs& fields,
                 const std::vector<const char*>& empty, RowTexts texts) {
    // The tables' pairs are written first. The caller's later writes of the same column would
    // overwrite them.
    for (const auto& [field, property] : fields) row[field] = cleaned(item.text(property), texts);
    for (const char* field : empty) row[field] = std::string();
}

}  // namespace

void writeAccountRow(dao::Database& database, const outlook::Item& item, const std::string& code,
                     const std::string& name, RowTexts texts, bool plainAddresses) {
    // The key, the name and the entry identifier are written, then the mapped fields, then the
    // three addresses. IsSynchronised is set to "1", so the row counts as up to date again.
    auto row = rowFor(database, "QMACCOUNT", "AccountID", code);
    (*row)["AccountId"] = code;
    (*row)["Account"] = cleaned(name, texts);
    (*row)["EntryId"] = item.entryId();
    writeFields(*row, item, AccountFields, AccountEmptyFields, texts);
    (*row)["E-mail"] = cleaned(emailOf(item, '1', plainAddresses), texts);
    (*row)["E-mail2"] = cleaned(emailOf(item, '2', plainAddresses), texts);
    (*row)["E-mail3"] = cleaned(emailOf(item, '3', plainAddresses), texts);
    (*row)["IsSynchronised"] = std::string("1");
    // The row is updated and closed here, so the caller receives nothing open.
    row->Update();
    row->Close();
}

void writeContactRow(dao::Database& database, const outlook::Item& item, const std::string& code,
                     const std::string& name, RowTexts texts) {
    // Unlike accounts, a contact's account comes from its user properties, and its Exchange
    // addresses always give way to display names.
    auto row = rowFor(database, "QMCONTACT", "ContactID", code);
    (*row)["ContactId"] = code;
    (*row)["Contact"] = cleaned(name, texts);
    (*row)["AccountId"] = cleaned(userText(item, AccountCodeProperty), texts);
    (*row)["Account"] = cleaned(userText(item, AccountNameProperty), texts);
    (*row)["EntryId"] = item.entryId();
    writeFields(*row, item, ContactFields, ContactEmptyFields, texts);
    (*row)["E-mail"] = cleaned(emailOf(item, '1', false), texts);
    (*row)["E-mail2"] = cleaned(emailOf(item, '2', false), texts);
    (*row)["E-mail3"] = cleaned(emailOf(item, '3', false), texts);
    (*row)["IsSynchronised"] = std::string("1");
    row->Update();
    row->Close();
}

void carryAccountName(dao::Database& database, const std::string& code, const std::string& name) {
    // Every history and activity row of the account takes the new name. A failure in the first
    // statement skips the second.
    database.Execute("update QMAUDIT set Account =" + sqlText(name) + " where AccountId = " + sqlText(code));
    database.Execute("update QMACTIVITY set Account =" + sqlText(name) + " where AccountId = " + sqlText(code));
}

void carryContactName(dao::Database& database, const std::string& code, const std::string& name) {
    database.Execute("update QMAUDIT set Contact =" + sqlText(name) + " where ContactId = " + sqlText(code));
    database.Execute("update QMACTIVITY set Contact =" + sqlText(name) + " where ContactId = " + sqlText(code));
}

// Replaces whatever was filed for this entry with its current attachments. An item without
// attachments, or no database, leaves the old rows and files in place.
void storeItemAttachments(common::QMQuill& quill, const outlook::Item& item, const DocumentOwner& owner) {
    const auto attachments = item.attachments()->list();
    if (attachments.empty() || !quill.database()) return;
    auto& database = *quill.database();
    const std::string entryId = item.entryId();
    // Stored files live under the data drive's Documents folder.
    const std::string documents = quill.dataDrive() + "\\Documents\\";
    runtime::skipErrors([&] {
        auto stored = database.CreateDynaset("select * from QMATTACHMENT where EntryId = " + sqlText(entryId));
        // Each old row's file is removed, ignoring a missing file, and then the row itself, so
        // repeated saves do not pile up copies.
        for (; !stored->Eof(); stored->MoveNext()) {
            // Only a plain name inside the store: a row cannot lead the removal elsewhere.
            const std::string file = outlook::plainFileName(runtime::textOrEmpty((*stored)["NewFileName"].Value()));
            std::error_code ignored;
            std::filesystem::remove(win::installation().resolve(documents + file), ignored);
            stored->Delete();
        }
        stored->Close();
    });
    // Each attachment is stored on its own. One that fails does not stop the others.
    for (const auto& attachment : attachments) {
        runtime::skipErrors([&] {
            // A fresh code is taken for every attachment, even if storing it fails afterwards.
            const std::string code = quill.newUniqueCode();
            const mailtrack::StoredAttachment file = mailtrack::storeAttachment(quill.dataDrive(), *attachment);
            auto row = database.CreateDynaset("select * from QMATTACHMENT where EntryId = " + sqlText(entryId));
            row->AddNew();
            (*row)["EntryId"] = entryId;
            (*row)["AttachmentId"] = code;
            (*row)["OldFileName"] = attachment->displayName();
            (*row)["NewFileName"] = file.newName;
            (*row)["FileSize"] = static_cast<double>(attachment->size());
            row->Update();
            row->Close();
            // Only one Document history row exists per entry. The first stored attachment creates
            // it, with that attachment's name and size, and later ones find it and add nothing.
            auto audit = database.CreateDynaset("Select * from QMAUDIT where EntryId =" + sqlText(entryId) +
                                                " and Type='Document'");
            if (audit->Eof()) {
                audit->AddNew();
                (*audit)["Accountid"] = owner.accountId;
                (*audit)["Account"] = owner.account;
                (*audit)["Contactid"] = owner.contactId;
                (*audit)["Contact"] = owner.contact;
                (*audit)["Entryid"] = entryId;
                (*audit)["Type"] = std::string("Document");
                (*audit)["Summary"] = attachment->displayName();
                (*audit)["Date"] = win::today();
                (*audit)["Createdon"] = win::today();
                (*audit)["Createdtime"] = win::timeOfDay();
                (*audit)["Size"] = static_cast<double>(attachment->size());
                audit->Update();
            }
            audit->Close();
        });
    }
}

}  // namespace addin

namespace addin {

// The properties of a dropped contact to carry over. The list is built once on first use.
const std::vector<std::string_view>& droppedContactProperties() {
    static const std::vector<std::string_view> properties = {
        "LastName", "FirstName", "MiddleName", "Title", "JobTitle", "HomeFaxNumber", "BusinessFaxNumber",
        "MobileTelephoneNumber", "Email1Address", "PersonalHomePage", "PagerNumber", "HomeTelephoneNumber",
        "CallbackTelephoneNumber", "CarTelephoneNumber", "AssistantName", "AssistantTelephoneNumber", "Gender",
        "Home2TelephoneNumber", "HomeAddressPostOfficeBox", "HomeAddressStreet", "MailingAddress",
        "MailingAddressPostalCode", "MailingAddressPostOfficeBox", "MailingAddressStreet", "OtherAddress",
        "OtherAddressPostalCode", "OtherAddressPostOfficeBox", "OtherAddressStreet", "Initials", "ISDNNumber",
        "OtherFaxNumber", "NickName", "WebPage", "Profession", "ReferredBy", "Spouse", "Suffix", "TelexNumber",
        "TTYTDDTelephoneNumber", "Email1AddressType", "BusinessTelephoneNumber", "Department", "BusinessHomePage",
        "BusinessAddress", "BusinessAddressPostalCode", "BusinessAddressPostOfficeBox", "BusinessAddressStreet",
        "ManagerName", "OfficeLocation", "OrganizationalIDNumber", "Email2Address", "Email2AddressType",
        "Email3Address", "Email3AddressType"};
    return properties;
}

// Only properties that are set on the source are copied. Each one fails alone, so an unknown or
// read-only property is simply skipped.
void copyProperties(const outlook::Item& from, outlook::Item& to, const std::vector<std::string_view>& properties) {
    for (const auto property : properties) {
        runtime::skipErrors([&] {
            if (from.isSet(property)) to.set(property, from.get(property));
        });
    }
}

}  // namespace addin
