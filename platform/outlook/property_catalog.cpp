/*
 * Builds, once per process, a case-insensitive catalog of the standard properties of each item
 * kind, and supplies their defaults and conversions. Each kind's catalog takes the common
 * properties first and then its own list, keeping first-seen order for iteration and a folded-name
 * map for lookup. coerce brings any value to a property's declared type, with Empty and Null
 * becoming the type's default.
 */
#include "platform/outlook/property_catalog.h"

#include "platform/runtime/convert.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/text.h"

#include <map>
#include <string>
#include <vector>

namespace outlook {

namespace {

using T = ValueType;

// The catalogs keep pointers into these namespace-scope vectors and their string_views point at
// literals, so every entry lives as long as the program.
const std::vector<StandardProperty> common{
    {"Subject", T::Text},         {"Body", T::Text},
    {"Categories", T::Text},      {"Companies", T::Text},
    {"BillingInformation", T::Text}, {"Mileage", T::Text},
    {"Importance", T::Long},      {"Sensitivity", T::Long},
    {"UnRead", T::Boolean},       {"NoAging", T::Boolean},
    {"MessageClass", T::Text},    {"CreationTime", T::Date, true},
    {"LastModificationTime", T::Date, true},
};

// Shared by mail, meeting requests and reports, which therefore expose the same properties.
const std::vector<StandardProperty> mail{
    {"To", T::Text},
    {"CC", T::Text},
    {"BCC", T::Text},
    {"SenderName", T::Text, true},
    {"SenderEmailAddress", T::Text, true},
    {"SenderEmailType", T::Text, true},
    {"ReceivedTime", T::Date, true},
    {"SentOn", T::Date, true},
    {"Sent", T::Boolean, true},
    // The Message-ID of mail that came from outside, without its angle brackets.
    {"InternetMessageID", T::Text, true},
    {"Submitted", T::Boolean, true},
    {"ReceivedByName", T::Text, true},
    {"SentOnBehalfOfName", T::Text},
    {"ReplyRecipientNames", T::Text, true},
    {"HTMLBody", T::Text},
    {"FlagRequest", T::Text},
    {"FlagStatus", T::Long},
    {"FlagDueBy", T::Date},
    {"ReadReceiptRequested", T::Boolean},
    {"OriginatorDeliveryReportRequested", T::Boolean},
    {"ExpiryTime", T::Date},
    {"DeferredDeliveryTime", T::Date},
    {"ReminderSet", T::Boolean},
    {"ReminderTime", T::Date},
    {"VotingOptions", T::Text},
    {"VotingResponse", T::Text},
    {"DeleteAfterSubmit", T::Boolean},
    {"AutoForwarded", T::Boolean},
};

// Posts repeat mail's sender, date and HTML fields but have no recipient, flag or voting
// properties.
const std::vector<StandardProperty> post{
    {"SenderName", T::Text, true},      {"SenderEmailAddress", T::Text, true},
    {"SenderEmailType", T::Text, true}, {"ReceivedTime", T::Date, true},
    {"SentOn", T::Date, true},          {"ExpiryTime", T::Date},
    {"HTMLBody", T::Text},
};

const std::vector<StandardProperty> appointment{
    {"Start", T::Date},
    {"End", T::Date},
    {"Duration", T::Long},
    {"AllDayEvent", T::Boolean},
    {"BusyStatus", T::Long},
    {"Location", T::Text},
    {"MeetingStatus", T::Long},
    {"Organizer", T::Text},
    {"RequiredAttendees", T::Text},
    {"OptionalAttendees", T::Text},
    {"Resources", T::Text},
    {"ReminderSet", T::Boolean},
    {"ReminderMinutesBeforeStart", T::Long},
    {"ResponseRequested", T::Boolean},
    {"IsRecurring", T::Boolean, true},
    {"ReplyTime", T::Date},
};

const std::vector<StandardProperty> task{
    {"StartDate", T::Date},       {"DueDate", T::Date},        {"DateCompleted", T::Date},
    {"Complete", T::Boolean},     {"PercentComplete", T::Long}, {"Status", T::Long},
    {"TotalWork", T::Long},       {"ActualWork", T::Long},     {"Owner", T::Text},
    {"ContactNames", T::Text},    {"ReminderSet", T::Boolean}, {"ReminderTime", T::Date},
    {"Role", T::Text},            {"CardData", T::Text},       {"TeamTask", T::Boolean},
    {"IsRecurring", T::Boolean, true}, {"Ordinal", T::Long},   {"SchedulePlusPriority", T::Text},
};

const std::vector<StandardProperty> note{
    {"Color", T::Long}, {"Height", T::Long}, {"Width", T::Long}, {"Left", T::Long}, {"Top", T::Long},
};

const std::vector<StandardProperty> journal{
    {"Type", T::Text},           {"Start", T::Date},         {"End", T::Date},
    {"Duration", T::Long},       {"ContactNames", T::Text},  {"DocPosted", T::Boolean},
    {"DocPrinted", T::Boolean},  {"DocRouted", T::Boolean},  {"DocSaved", T::Boolean},
};

const std::vector<StandardProperty> distributionList{
    {"DLName", T::Text},
};

// Built by a function because most contact fields are text. The name list becomes Text entries,
// and the few typed fields are appended after them, so in the ordered list Birthday follows
// YomiLastName.
std::vector<StandardProperty> contactProperties() {
    std::vector<StandardProperty> list;
    for (std::string_view name : {
             "Account", "AssistantName", "AssistantTelephoneNumber", "Business2TelephoneNumber",
             "BusinessAddress", "BusinessAddressCity", "BusinessAddressCountry", "BusinessAddressPostalCode",
             "BusinessAddressPostOfficeBox", "BusinessAddressState", "BusinessAddressStreet", "BusinessFaxNumber",
             "BusinessHomePage", "BusinessTelephoneNumber", "CallbackTelephoneNumber", "CarTelephoneNumber",
             "Children", "CompanyMainTelephoneNumber", "CompanyName", "ComputerNetworkName", "CustomerID",
             "Department", "Email1Address", "Email1AddressType", "Email1DisplayName", "Email2Address",
             "Email2AddressType", "Email2DisplayName", "Email3Address", "Email3AddressType", "Email3DisplayName",
             "FileAs", "FirstName", "FTPSite", "FullName", "GovernmentIDNumber", "Hobby", "Home2TelephoneNumber",
             "HomeAddress", "HomeAddressCity", "HomeAddressCountry", "HomeAddressPostalCode",
             "HomeAddressPostOfficeBox", "HomeAddressState", "HomeAddressStreet", "HomeFaxNumber",
             "HomeTelephoneNumber", "Initials", "InternetFreeBusyAddress", "ISDNNumber", "JobTitle", "Language",
             "LastName", "MailingAddress", "MailingAddressCity", "MailingAddressCountry",
             "MailingAddressPostalCode", "MailingAddressPostOfficeBox", "MailingAddressState",
             "MailingAddressStreet", "ManagerName", "MiddleName", "MobileTelephoneNumber", "NetMeetingAlias",
             "NetMeetingServer", "NickName", "OfficeLocation", "OrganizationalIDNumber", "OtherAddress",
             "OtherAddressCity", "OtherAddressCountry", "OtherAddressPostalCode", "OtherAddressPostOfficeBox",
             "OtherAddressState", "OtherAddressStreet", "OtherFaxNumber", "OtherTelephoneNumber", "PagerNumber",
             "PersonalHomePage", "PrimaryTelephoneNumber", "Profession", "RadioTelephoneNumber", "ReferredBy",
             "Spouse", "Suffix", "TelexNumber", "Title", "TTYTDDTelephoneNumber", "User1", "User2", "User3",
             "User4", "WebPage", "YomiCompanyName", "YomiFirstName", "YomiLastName"}) {
        // Each string_view points at a string literal with static storage, so it stays valid after
        // the initializer list is gone.
        list.push_back({name, T::Text});
    }
    list.push_back({"Anniversary", T::Date});
    list.push_back({"Birthday", T::Date});
    list.push_back({"Gender", T::Long});
    list.push_back({"Journal", T::Boolean});
    list.push_back({"SelectedMailingAddress", T::Long});
    return list;
}

// ordered gives the iteration order for standardProperties and byFoldedName gives the
// case-insensitive lookup. Both hold pointers into the static vectors above and own nothing.
struct Catalog {
    std::vector<const StandardProperty*> ordered;
    std::map<std::string, const StandardProperty*> byFoldedName;

    void add(const std::vector<StandardProperty>& properties) {
        for (const auto& property : properties) {
            // emplace refuses a folded name already present, so the first definition added wins
            // and ordered never gets a duplicate. A kind property named like a common one would
            // keep the common entry.
            if (byFoldedName.emplace(runtime::foldCase(property.name), &property).second) ordered.push_back(&property);
        }
    }
};

const Catalog& catalogOf(ItemKind kind) {
    // Function-local static, so the vector exists before the catalogs take pointers into it and
    // lives as long as they do.
    static const std::vector<StandardProperty> contact = contactProperties();
    // Initialized once on first use (static initialization is thread-safe in C++) and never
    // changed afterwards.
    static const std::map<ItemKind, Catalog> catalogs = [] {
        std::map<ItemKind, Catalog> all;
        const std::map<ItemKind, const std::vector<StandardProperty>*> own{
            {ItemKind::Mail, &mail},
            {ItemKind::MeetingRequest, &mail},
            {ItemKind::Report, &mail},
            {ItemKind::Post, &post},
            {ItemKind::Appointment, &appointment},
            {ItemKind::Task, &task},
            {ItemKind::Note, &note},
            {ItemKind::Journal, &journal},
            {ItemKind::DistributionList, &distributionList},
            {ItemKind::Contact, &contact},
        };
        // Common properties are added before the kind's own. This gives the common-first order and
        // makes common entries win on a name clash.
        for (const auto& [kind, properties] : own) {
            all[kind].add(common);
            all[kind].add(*properties);
        }
        return all;
    }();
    // at() throws std::out_of_range for a kind with no entry in the map above.
    return catalogs.at(kind);
}

}  // namespace

const StandardProperty* findStandardProperty(ItemKind kind, std::string_view name) {
    const auto& byName = catalogOf(kind).byFoldedName;
    // Both the stored keys and the query are folded, so "subject" and "SUBJECT" both find the
    // Subject entry.
    const auto found = byName.find(runtime::foldCase(name));
    return found == byName.end() ? nullptr : found->second;
}

std::span<const StandardProperty* const> standardProperties(ItemKind kind) { return catalogOf(kind).ordered; }

runtime::DateValue noneDate() { return runtime::makeDateTime(4501, 1, 1); }

runtime::Variant defaultValue(ValueType type) {
    switch (type) {
    case T::Text: return std::string();
    case T::Long: return std::int64_t{0};
    case T::Double: return 0.0;
    case T::Boolean: return false;
    case T::Date: return noneDate();
    }
    // Reached only for a value outside the enumerators, and gives a default-constructed Variant.
    return {};
}

runtime::Variant coerce(const runtime::Variant& value, ValueType type) {
    // Empty and Null are handled before conversion, so a Null assigned to a Date property reads as
    // the none date and one assigned to a Long reads as 0.
    if (value.isEmpty() || value.isNull()) return defaultValue(type);
    switch (type) {
    // Any other value goes through the runtime conversions, which decide how mismatched text or
    // out-of-range numbers behave.
    case T::Text: return runtime::toText(value);
    case T::Long: return runtime::toLong(value);
    case T::Double: return runtime::toDouble(value);
    case T::Boolean: return runtime::toBoolean(value);
    case T::Date: return runtime::toDate(value);
    }
    return value;
}

// Maps user-defined property types onto the five stored types. Number, Percent and Currency become
// Double; Duration and Integer become Long; YesNo becomes Boolean; text-like kinds, including
// Formula and Combination, are stored as Text.
ValueType valueTypeOf(UserPropertyType type) {
    switch (type) {
    case UserPropertyType::Number:
    case UserPropertyType::Percent:
    case UserPropertyType::Currency: return T::Double;
    case UserPropertyType::DateTime: return T::Date;
    case UserPropertyType::YesNo: return T::Boolean;
    case UserPropertyType::Duration:
    case UserPropertyType::Integer: return T::Long;
    case UserPropertyType::Text:
    case UserPropertyType::Keywords:
    case UserPropertyType::Formula:
    case UserPropertyType::Combination: return T::Text;
    }
    // Falls back to Text for a value outside the listed enumerators.
    return T::Text;
}

}  // namespace outlook
