/*
 * Builds the three static RecordKind descriptions that RecordSet works from. Each names the
 * QMFIELD type, the table, the order clause, whether only synchronised rows are selected and where
 * user-defined field codes come from. It also lists the property-to-column pairs and the requested
 * names that SQL writes differently. Every list and kind is a function-local static made on first
 * call and returned by reference, so a RecordSet can keep a reference for its whole life.
 */
#include "datacomp/record_kinds.h"

namespace datacomp {

namespace {

// Each pair is a property name followed by the column it is filled from. The order fixes each
// value's index in RecordSet's values_. fieldIndex tries property names before columns, so
// BUSINESSFAX finds the BusinessFax property directly, while BUSINESSFAXNUMBER finds the same
// field only through its column. A property is read or written only under its own spelling, so
// BusinessAddresPostalCode must be asked for exactly as written here.
const std::vector<FieldProperty>& accountFields() {
    static const std::vector<FieldProperty> fields{
        {"AccountId", "AccountId"},
        {"Account", "Account"},
        {"Lastactivitydate", "Lastactivitydate"},
        {"Nextactivitydate", "Nextactivitydate"},
        {"EntryId", "EntryId"},
        {"BusinessAddress", "BusinessAddress"},
        {"BusinessAddressCity", "BusinessAddressCity"},
        {"BusinessAddressCountry", "BusinessAddressCountry"},
        {"BusinessAddressPOBox", "BusinessAddressPostOfficeBox"},
        {"BusinessAddresPostalCode", "BusinessAddressPostalCode"},
        {"BusinessAddressState", "BusinessAddressState"},
        {"BusinessAddressStreet", "BusinessAddressStreet"},
        {"City", "City"},
        {"CountryRegion", "Country/Region"},
        {"Department", "Department"},
        {"Location", "Location"},
        {"MailingAddress", "MailingAddress"},
        {"OfficeLocation", "OfficeLocation"},
        {"OfficeLocationCity", "OfficeLocationCity"},
        {"OfficeLocationCountry", "OfficeLocationCountry"},
        {"OfficeLocationPOBox", "OfficeLocationPostOfficeBox"},
        {"OfficeLocationPostalCode", "OfficeLocationPostalCode"},
        {"OfficeLocationState", "OfficeLocationState"},
        {"OfficeLocationStreet", "OfficeLocationStreet"},
        {"POBox", "PostOfficeBox"},
        {"State", "State"},
        {"StreetAddress", "StreetAddress"},
        {"ZIPPostalCode", "ZIP/PostalCode"},
        {"Email", "E-mail"},
        {"Email2", "E-mail2"},
        {"Email3", "E-mail3"},
        {"BusinessFax", "BusinessFaxNumber"},
        {"ComputerNetworkName", "ComputerNetworkName"},
        {"FTPSite", "FTPSite"},
        {"ISDN", "ISDNNumber"},
        {"OtherFax", "OtherFaxNumber"},
        {"Telex", "Telex"},
        {"OrganizationalIDNumber", "OrganizationalIDNumber"},
        {"BusinessPhone", "BusinessTelephoneNumber"},
        {"BusinessPhone2", "Business2TelephoneNumber"},
        {"CompanyMainPhone", "CompanyMainTelephoneNumber"},
        {"OtherPhone", "OtherTelephoneNumber"},
        {"PrimaryPhone", "PrimaryTelephoneNumber"},
        {"RadioPhone", "RadioTelephoneNumber"},
        {"WebAddress", "WebAddress"},
    };
    return fields;
}

// Contacts share many property and column pairs with accounts but add home, personal and telephone
// fields. As with accounts, BusinesAddressPostalCode and Initals are readable as properties only
// under these spellings, while their columns can still be found through fieldIndex's second pass.
const std::vector<FieldProperty>& contactFields() {
    static const std::vector<FieldProperty> fields{
        {"ContactId", "ContactId"},
        {"Contact", "Contact"},
        {"Lastactivitydate", "Lastactivitydate"},
        {"Nextactivitydate", "Nextactivitydate"},
        {"AccountId", "AccountId"},
        {"Account", "Account"},
        {"EntryId", "EntryId"},
        {"BusinessAddress", "BusinessAddress"},
        {"BusinessAddressCity", "BusinessAddressCity"},
        {"BusinessAddressCountry", "BusinessAddressCountry"},
        {"BusinessAddressPOBox", "BusinessAddressPostOfficeBox"},
        {"BusinesAddressPostalCode", "BusinessAddressPostalCode"},
        {"BusinessAddressState", "BusinessAddressState"},
        {"BusinessAddressStreet", "BusinessAddressStreet"},
        {"City", "City"},
        {"CountryRegion", "Country/Region"},
        {"Department", "Department"},
        {"HomeAddress", "HomeAddress"},
        {"HomeAddressCity", "HomeAddressCity"},
        {"HomeAddressCountry", "HomeAddressCountry"},
        {"HomeAddressPOBox", "HomeAddressPostOfficeBox"},
        {"HomeAddressPostalCode", "HomeAddressPostalCode"},
        {"HomeAddressState", "HomeAddressState"},
        {"HomeAddressStreet", "HomeAddressStreet"},
        {"Location", "Location"},
        {"MailingAddress", "MailingAddress"},
        {"OfficeLocation", "OfficeLocation"},
        {"OfficeLocationCity", "OfficeLocationCity"},
        {"OfficeLocationCountry", "OfficeLocationCountry"},
        {"OfficeLocationPOBox", "OfficeLocationPostOficeBox"},
        {"OfficeLocationPostalCode", "OfficeLocationPostalCode"},
        {"OfficeLocationState", "OfficeLocationState"},
        {"OfficeLocationStreet", "OfficeLocationStreet"},
        {"POBox", "PostOfficeBox"},
        {"State", "State"},
        {"StreetAddress", "StreetAddress"},
        {"ZIPPostalCode", "ZIP/PostalCode"},
        {"Email", "E-mail"},
        {"Email2", "E-mail2"},
        {"Email3", "E-mail3"},
        {"BusinessFax", "BusinessFaxNumber"},
        {"ComputerNetworkName", "ComputerNetworkName"},
        {"FTPSite", "FTPSite"},
        {"HomeFax", "HomeFaxNumber"},
        {"ISDN", "ISDNNumber"},
        {"OtherFax", "OtherFaxNumber"},
        {"AssistantsPhone", "AssistantTelephoneNumber"},
        {"FileAs", "FileAs"},
        {"FirstName", "FirstName"},
        {"FullName", "FullName"},
        {"Initals", "Initials"},
        {"JobTitle", "JobTitle"},
        {"LastName", "LastName"},
        {"ManagersName", "ManagerName"},
        {"MiddleName", "MiddleName"},
        {"NickName", "NickName"},
        {"ReferredBy", "ReferredBy"},
        {"Title", "Title"},
        {"WebPage", "WebPage"},
        {"PersonalHomePage", "PersonalHomePage"},
        {"AssistantsName", "AssistantName"},
        {"BusinessPhone", "BusinessTelephoneNumber"},
        {"BusinessPhone2", "Business2TelephoneNumber"},
        {"Callback", "CallbackTelephoneNumber"},
        {"CarPhone", "CarTelephoneNumber"},
        {"CompanyMainPhone", "CompanyMainTelephoneNumber"},
        {"HomePhone", "HomeTelephoneNumber"},
        {"HomePhone2", "Home2TelephoneNumber"},
        {"MobilePhone", "MobileTelephoneNumber"},
        {"OtherPhone", "OtherTelephoneNumber"},
        {"Pager", "PagerNumber"},
        {"PrimaryPhone", "PrimaryTelephoneNumber"},
        {"RadioPhone", "RadioTelephoneNumber"},
        {"TTYTDDPhone", "TTY/TDDTelephoneNumber"},
    };
    return fields;
}

// Opportunities carry their own Notes column as an ordinary field. CurrencyType is filled from
// Currency, which opportunityKind's map also writes in SQL.
const std::vector<FieldProperty>& opportunityFields() {
    static const std::vector<FieldProperty> fields{
        {"Account", "Account"},
        {"AccountId", "AccountId"},
        {"OpportunityId", "OpportunityId"},
        {"Opportunity", "Opportunity"},
        {"Status", "Status"},
        {"Value", "Value"},
        {"CurrencyType", "Currency"},
        {"Probability", "Probability"},
        {"Expecteddate", "Expecteddate"},
        {"Createdon", "Createdon"},
        {"Notes", "Notes"},
        {"LastActivityOn", "LastActivityOn"},
        {"NextActivityOn", "NextActivityOn"},
    };
    return fields;
}

using NameMap = std::vector<std::pair<std::string_view, std::string_view>>;

}  // namespace

// The account kind selects only synchronised rows and takes user field codes from XRDBFL.
const RecordKind& accountKind() {
    // Keys are trimmed, capitalised names as MapFieldName compares them, and each value is written
    // into SQL exactly as given. The bracketed values hold '/' or '-' and so are kept whole by
    // columnOf. Any name not listed is written as it was requested.
    static const NameMap mapped{{"COUNTRYREGION", "[COUNTRY/REGION]"}, {"ZIPPOSTALCODE", "[ZIP/POSTALCODE]"},
                               {"EMAIL", "[E-MAIL]"}, {"EMAIL2", "[E-MAIL2]"}, {"EMAIL3", "[E-MAIL3]"}};
    // synchronisedOnly makes Filter add IsSynchronised = '1' to every statement, and
    // codeFromXrdbfl makes readDefinitions take each user field's code from XRDBFL instead of
    // FieldName.
    static const RecordKind kind{.type = "Account",
                                 .table = "QMACCOUNT",
                                 .orderBy = " Order by account",
                                 .synchronisedOnly = true,
                                 .codeFromXrdbfl = true,
                                 .fields = accountFields(),
                                 .mappedNames = mapped};
    return kind;
}

// The contact table spells the office post-office box with one "f"; the field is requested, and
// read, under that column.
const RecordKind& contactKind() {
    // Here the bracketed names keep the columns' mixed case. TTYTDDTELEPHONENUMBER is keyed by the
    // column's capitals without '/', the form in which QMFIELD names and offeredName reach
    // MapFieldName. The last entry maps to a bare word, which columnOf leaves unbracketed because
    // it holds only letters.
    static const NameMap mapped{{"COUNTRYREGION", "[Country/Region]"}, {"ZIPPOSTALCODE", "[ZIP/PostalCode]"},
                               {"EMAIL", "[E-mail]"}, {"EMAIL2", "[E-mail2]"}, {"EMAIL3", "[E-mail3]"},
                               {"TTYTDDTELEPHONENUMBER", "[TTY/TDDTelephoneNumber]"},
                               {"OFFICELOCATIONPOSTOFFICEBOX", "OfficeLocationPostOficeBox"}};
    // Contacts take user field codes from FieldName, not XRDBFL, and are ordered by contact.
    static const RecordKind kind{.type = "Contact",
                                 .table = "QMCONTACT",
                                 .orderBy = " order by contact",
                                 .synchronisedOnly = true,
                                 .codeFromXrdbfl = false,
                                 .fields = contactFields(),
                                 .mappedNames = mapped};
    return kind;
}

const RecordKind& opportunityKind() {
    // Only one name is written differently for opportunities.
    static const NameMap mapped{{"CURRENCYTYPE", "Currency"}};
    // Opportunity statements carry no IsSynchronised test and are ordered by account, not by
    // opportunity.
    static const RecordKind kind{.type = "Opportunity",
                                 .table = "QMOPPORTUNITY",
                                 .orderBy = " order by account",
                                 .synchronisedOnly = false,
                                 .codeFromXrdbfl = false,
                                 .fields = opportunityFields(),
                                 .mappedNames = mapped};
    return kind;
}

}  // namespace datacomp
