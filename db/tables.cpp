/*
 * Describes the system's ten tables as TableLayout values, built once and kept in a function-local
 * static, and turns them into DDL. The builders start from a list of text fields, then append date
 * and number fields and the shared address and e-mail blocks, and finally list indexes whose keys
 * go into CREATE INDEX exactly as written. createTables runs every CREATE, the counter row and the
 * QMFIELD rows inside one RunIndivisibly call and then refreshes the table definitions.
 * createDatabase first makes the file with the connect text and then calls it.
 */
#include "db/tables.h"

#include "db/password.h"
#include "db/sql_text.h"
#include "platform/runtime/text.h"

#include <stdexcept>

namespace db {

namespace {

// One-letter aliases of the three kinds, used only to keep the layouts below short.
constexpr FieldKind T = FieldKind::Text;
constexpr FieldKind N = FieldKind::Number;
constexpr FieldKind D = FieldKind::Date;

// Every name becomes a Text field in the order given, and that order is the column order of the
// created table.
std::vector<FieldLayout> texts(std::initializer_list<const char*> names) {
    std::vector<FieldLayout> fields;
    for (const char* name : names) fields.push_back(FieldLayout{name, T});
    return fields;
}

template <class T>
void append(std::vector<T>& to, const std::vector<T>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// The address fields of accounts; contacts spell the office post-office box with one "f".
std::vector<FieldLayout> addressFields(const char* officePostOfficeBox) {
    // The caller's spelling takes the sixteenth place, between OfficeLocationCountry and
    // OfficeLocationPostalCode, so accounts and contacts keep the same column order around it.
    return texts({"BusinessAddress", "BusinessAddressCity", "BusinessAddressCountry", "BusinessAddressPostOfficeBox",
                  "BusinessAddressPostalCode", "BusinessAddressState", "BusinessAddressStreet", "City", "Country/Region",
                  "Department", "Location", "MailingAddress", "OfficeLocation", "OfficeLocationCity",
                  "OfficeLocationCountry", officePostOfficeBox, "OfficeLocationPostalCode", "OfficeLocationState",
                  "OfficeLocationStreet", "PostOfficeBox", "State", "StreetAddress", "ZIP/PostalCode"});
}

// The upper-cased, trimmed e-mail fields that mail tracking matches addresses against.
std::vector<IndexLayout> emailIndexes(const std::string& table) {
    // Three keys index the expression UCase(Trim(...)) itself, so a criterion written with that
    // same expression can be searched through them; the fourth indexes the raw column. The
    // hyphenated names are bracketed because keys go into CREATE INDEX as written.
    return {{table + "_EmailKey", "UCase(Trim([E-mail]))"},
            {table + "_Email2Key", "UCase(Trim([E-mail2]))"},
            {table + "_Email3Key", "UCase(Trim([E-mail3]))"},
            {table + "_Email", "[E-mail]"}};
}

TableLayout account() {
    // Built as name, fields and indexes; the index list starts empty and is assigned below, after
    // all fields are in place.
    TableLayout t{"QMACCOUNT", texts({"AccountId", "Account", "EntryId", "IsSynchronised"}), {}};
    t.fields.push_back({"LastActivitydate", D});
    t.fields.push_back({"Nextactivitydate", D});
    append(t.fields, addressFields("OfficeLocationPostOfficeBox"));
    append(t.fields, texts({"E-mail", "E-mail2", "E-mail3", "BusinessFaxNumber", "ComputerNetworkName", "FTPSite",
                            "ISDNNumber", "OtherFaxNumber", "Telex", "OrganizationalIDNumber", "BusinessTelephoneNumber",
                            "Business2TelephoneNumber", "CompanyMainTelephoneNumber", "OtherTelephoneNumber",
                            "PrimaryTelephoneNumber", "RadioTelephoneNumber", "Webaddress"}));
    // Assignment replaces the whole list, so the shared e-mail indexes must be appended after it,
    // not before.
    t.indexes = {{"QMACCOUNT_AccountId", "AccountId"},
                 {"QMACCOUNT_Account", "Account"},
                 {"QMACCOUNT_AccountKey", "UCase(Trim(Account))"},
                 {"QMACCOUNT_EntryId", "EntryId"}};
    append(t.indexes, emailIndexes("QMACCOUNT"));
    return t;
}

TableLayout contact() {
    TableLayout t{"QMCONTACT",
                texts({"ContactId", "Contact", "FullName", "FirstName", "MiddleName", "LastName", "Initials", "Title",
                       "Nickname", "FileAs", "JobTitle", "AssistantName", "ManagerName", "ReferredBy", "WebPage",
                       "PersonalHomePage", "AccountId", "Account", "EntryId", "IsSynchronised"}),
                {}};
    t.fields.push_back({"LastActivitydate", D});
    t.fields.push_back({"Nextactivitydate", D});
    append(t.fields, addressFields("OfficeLocationPostOficeBox"));
    append(t.fields, texts({"HomeAddress", "HomeAddressCity", "HomeAddressCountry", "HomeAddressPostOfficeBox",
                            "HomeAddressPostalCode", "HomeAddressState", "HomeAddressStreet"}));
    append(t.fields,
           texts({"E-mail", "E-mail2", "E-mail3", "BusinessFaxNumber", "HomeFaxNumber", "OtherFaxNumber",
                  "ComputerNetworkName", "FTPSite", "ISDNNumber", "Telex", "AssistantTelephoneNumber",
                  "BusinessTelephoneNumber", "Business2TelephoneNumber", "CallbackTelephoneNumber", "CarTelephoneNumber",
                  "CompanyMainTelephoneNumber", "HomeTelephoneNumber", "Home2TelephoneNumber", "MobileTelephoneNumber",
                  "OtherTelephoneNumber", "PagerNumber", "PrimaryTelephoneNumber", "RadioTelephoneNumber",
                  "TTY/TDDTelephoneNumber"}));
    t.indexes = {{"QMCONTACT_ContactId", "ContactId"},
                 {"QMCONTACT_Contact", "Contact"},
                 {"QMCONTACT_FirstName", "FirstName"},
                 {"QMCONTACT_AccountId", "AccountId"},
                 {"QMCONTACT_EntryId", "EntryId"}};
    append(t.indexes, emailIndexes("QMCONTACT"));
    return t;
}

TableLayout activity() {
    TableLayout t{"QMACTIVITY",
                texts({"AuditNumber", "Entryid", "Accountid", "Account", "Contactid", "Contact", "Opportunityid",
                       "Opportunity"}),
                {}};
    t.fields.push_back({"Date", D});
    append(t.fields, texts({"Time", "TypeofAppt", "ExpenseType", "Currency"}));
    // Amount is a Number and is created as DOUBLE.
    t.fields.push_back({"Amount", N});
    t.fields.push_back({"Status", T});
    t.fields.push_back({"Createdon", D});
    t.fields.push_back({"Activitydone", T});
    t.indexes = {{"QMACTIVITY_AuditNumber", "AuditNumber"},
                 {"QMACTIVITY_Entryid", "Entryid"},
                 {"QMACTIVITY_Accountid", "Accountid"},
                 {"QMACTIVITY_Contactid", "Contactid"},
                 {"QMACTIVITY_Opportunityid", "Opportunityid"}};
    return t;
}

TableLayout audit() {
    TableLayout t{"QMAUDIT",
                texts({"EntryId", "Type", "CallOrType", "AccountID", "Account", "ContactID", "Contact", "OpportunityID",
                       "Opportunity"}),
                {}};
    t.fields.push_back({"Date", D});
    t.fields.push_back({"CreatedOn", D});
    t.fields.push_back({"CreatedTime", D});
    t.fields.push_back({"Summary", T});
    // MailID and Size are Numbers, so their columns are DOUBLE, and a criterion on MailID must
    // compare with an unquoted number.
    t.fields.push_back({"MailID", N});
    t.fields.push_back({"TaskID", T});
    t.fields.push_back({"Size", N});
    t.indexes = {{"QMAUDIT_EntryId", "EntryId"},
                 {"QMAUDIT_MailID", "MailID"},
                 {"QMAUDIT_TaskID", "TaskID"},
                 {"QMAUDIT_AccountID", "AccountID"},
                 {"QMAUDIT_ContactID", "ContactID"}};
    return t;
}

TableLayout opportunity() {
    TableLayout t{"QMOPPORTUNITY",
                texts({"Opportunityid", "Opportunity", "Accountid", "Account", "Contactid", "Contact", "Status"}),
                {}};
    t.fields.push_back({"Probability", N});
    t.fields.push_back({"Value", N});
    t.fields.push_back({"Currency", T});
    t.fields.push_back({"Expecteddate", D});
    t.fields.push_back({"Createdon", D});
    append(t.fields, texts({"Notes", "LastActivityOn", "NextActivityOn"}));
    // The status index is a two-column key: Status first, then Expecteddate.
    t.indexes = {{"QMOPPORTUNITY_Opportunityid", "Opportunityid"},
                 {"QMOPPORTUNITY_Accountid", "Accountid"},
                 {"QMOPPORTUNITY_Status", "Status, Expecteddate"}};
    return t;
}

std::vector<TableLayout> makeTables() {
    // The five built layouts come first; the order of this list is the order in which createTables
    // makes the tables.
    std::vector<TableLayout> all{account(), contact(), activity(), audit(), opportunity()};
    TableLayout attachment{"QMATTACHMENT", texts({"EntryId", "AttachmentId", "OldFileName", "NewFileName"}), {}};
    attachment.fields.push_back({"FileSize", N});
    attachment.indexes = {{"QMATTACHMENT_EntryId", "EntryId"}, {"QMATTACHMENT_AttachmentId", "AttachmentId"}};
    all.push_back(attachment);
    // The remaining layouts are written whole, with fields and indexes in one aggregate.
    all.push_back(TableLayout{"QMNOTES",
                            texts({"Entryid", "Type", "NameId"}),
                            {{"QMNOTES_Entryid", "Entryid"}, {"QMNOTES_NameId", "Type, NameId"}}});
    // Value is bracketed in the key list, as it is in the counter row's insert.
    all.push_back(TableLayout{"QMCONTROL",
                            texts({"TYPE", "CODE", "Value"}),
                            {{"QMCONTROL_TypeCode", "TYPE, CODE"}, {"QMCONTROL_TypeValue", "TYPE, [Value]"}}});
    all.push_back(TableLayout{"QMFIELD",
                            texts({"Type", "FieldName", "XRDBFL", "XRFLNM", "XRFLTP", "XRFLEN"}),
                            {{"QMFIELD_TypeFieldName", "Type, FieldName"}}});
    all.push_back(TableLayout{"qmMail", texts({"EntryID"}), {{"qmMail_EntryID", "EntryID"}}});
    return all;
}

// Every kind is named here, and each Text field becomes TEXT(255) whatever its use; the return
// after the switch covers a value outside the enumerators.
std::string ddlType(FieldKind kind) {
    switch (kind) {
        case FieldKind::Text: return "TEXT(255)";
        case FieldKind::Number: return "DOUBLE";
        case FieldKind::Date: return "DATETIME";
    }
    return "TEXT(255)";
}

}  // namespace

const std::vector<TableLayout>& tables() {
    // Built on the first call; a function-local static is initialised once even when threads race,
    // and the reference stays valid until the program exits.
    static const std::vector<TableLayout> all = makeTables();
    return all;
}

// Searches the ten layouts in order without regard to case, and the first match wins.
const TableLayout& table(std::string_view name) {
    for (const auto& t : tables()) {
        if (runtime::equalsNoCase(t.name, name)) return t;
    }
    throw std::out_of_range("no table " + std::string(name));
}

// Drops each '/' and '-' and keeps the rest in order: "Country/Region" gives "CountryRegion",
// "E-mail2" gives "Email2", and an empty column gives an empty name.
std::string offeredFieldName(std::string_view column) {
    std::string name;
    for (char c : column) {
        if (c != '/' && c != '-') name += c;
    }
    return name;
}

// Running everything in one RunIndivisibly call makes the tables, the counter row and the QMFIELD
// rows one step. Names are put in brackets here directly, taken from the layouts as they stand,
// not passed through sqlName.
void createTables(dao::Database& database) {
    database.RunIndivisibly([&] {
        for (const auto& t : tables()) {
            std::string columns;
            for (const auto& f : t.fields) {
                if (!columns.empty()) columns += ", ";
                columns += "[" + f.name + "] " + ddlType(f.kind);
            }
            // Each table's indexes are made right after its CREATE TABLE, so every key names
            // columns that already exist.
            database.Execute("CREATE TABLE [" + t.name + "] (" + columns + ")");
            for (const auto& index : t.indexes)
                database.Execute("CREATE INDEX [" + index.name + "] ON [" + t.name + "] (" + index.keys + ")");
        }
        // The counter keeps its number as text in CODE, starting at '1000'; the edge-case test
        // reads it and writes back '1001'.
        database.Execute("insert into QMCONTROL (TYPE, CODE, [Value]) values ('CODE', '1000', 'UNIQ')");
        const std::pair<const char*, const char*> offered[] = {
            {"QMACCOUNT", "Account"}, {"QMCONTACT", "Contact"}, {"QMOPPORTUNITY", "Opportunity"}};
        // Each column of the three tables gives one row: QMACCOUNT's "Country/Region" gives
        // ('Account', 'CountryRegion'). Only Type and FieldName are set.
        for (const auto& [tableName, type] : offered) {
            // table() throws for an unknown name, but these three names are among the layouts.
            for (const auto& f : table(tableName).fields) {
                database.Execute("insert into QMFIELD (Type, FieldName) values (" + sqlText(type) + ", " +
                                 sqlText(offeredFieldName(f.name)) + ")");
            }
        }
    });
    // Refreshed after the step completes, so TableDefs lists the new tables.
    database.TableDefs().Refresh();
}

dao::DatabasePtr createDatabase(const std::filesystem::path& file, std::string_view password) {
    // The password enters only through connectText, and the tables are then made in the file just
    // created.
    auto database = dao::CreateDatabase(file, connectText(password));
    createTables(*database);
    return database;
}

}  // namespace db
