/*
 * Checks two lookups: the standard-property catalogue for each item kind, and the mapping from a
 * message class to its item kind. The first test walks a table of kinds, each with the property
 * names the system reads, writes or copies, and expects findStandardProperty to return an entry
 * for every one. It also checks that lookup ignores case and stays within its kind. The second
 * test feeds kindOfMessageClass exact, lower-case, dotted-suffix, near-miss, report-prefixed and
 * empty classes.
 */
#include "platform/outlook/property_catalog.h"

#include <gtest/gtest.h>

namespace outlook {
namespace {

// The standard properties the system reads, writes and copies, by kind: a name missing from a
// catalogue would fail where the system relies on it.
TEST(PropertyCatalogTest, EveryPropertyTheSystemUsesIsKnownToItsKind) {
    // One case per kind. The same name, such as Subject or Body, is listed under every kind that
    // carries it, because each kind's catalogue is checked on its own.
    struct Case {
        ItemKind kind;
        std::vector<const char*> names;
    } cases[] = {
        {ItemKind::Contact,
         {"FileAs", "CompanyName", "FirstName", "MiddleName", "LastName", "FullName", "Title", "JobTitle",
          "Suffix", "NickName", "Initials", "Gender", "Spouse", "Profession", "ReferredBy", "ManagerName",
          "AssistantName", "Department", "OfficeLocation", "OrganizationalIDNumber", "ComputerNetworkName",
          "FTPSite", "WebPage", "PersonalHomePage", "BusinessHomePage", "Email1Address", "Email1AddressType",
          "Email1DisplayName", "Email2Address", "Email2AddressType", "Email2DisplayName", "Email3Address",
          "Email3AddressType", "Email3DisplayName", "BusinessAddress", "BusinessAddressCity",
          "BusinessAddressCountry", "BusinessAddressPostalCode", "BusinessAddressPostOfficeBox",
          "BusinessAddressState", "BusinessAddressStreet", "HomeAddress", "HomeAddressCity", "HomeAddressCountry",
          "HomeAddressPostalCode", "HomeAddressPostOfficeBox", "HomeAddressState", "HomeAddressStreet",
          "MailingAddress", "MailingAddressPostalCode", "MailingAddressPostOfficeBox", "MailingAddressStreet",
          "OtherAddress", "OtherAddressPostalCode", "OtherAddressPostOfficeBox", "OtherAddressStreet",
          "BusinessTelephoneNumber", "Business2TelephoneNumber", "BusinessFaxNumber", "CompanyMainTelephoneNumber",
          "OtherTelephoneNumber", "PrimaryTelephoneNumber", "RadioTelephoneNumber", "TelexNumber",
          "TTYTDDTelephoneNumber", "AssistantTelephoneNumber", "CallbackTelephoneNumber", "CarTelephoneNumber",
          "HomeTelephoneNumber", "Home2TelephoneNumber", "HomeFaxNumber", "MobileTelephoneNumber", "PagerNumber",
          "ISDNNumber", "OtherFaxNumber", "Birthday", "Anniversary", "Categories", "Body", "Sensitivity",
          "MessageClass", "Subject"}},
        {ItemKind::Mail,
         {"Subject", "Body", "SenderName", "SenderEmailAddress", "SenderEmailType", "To", "CC", "BCC",
          "ReceivedTime", "SentOn", "Sent", "UnRead", "HTMLBody"}},
        {ItemKind::Appointment,
         {"Start", "End", "Duration", "Subject", "Body", "AllDayEvent", "BusyStatus", "ReminderSet",
          "ReminderMinutesBeforeStart", "Location", "MeetingStatus"}},
        {ItemKind::Task, {"StartDate", "DueDate", "TotalWork", "Subject", "Body", "Complete", "Status"}},
        {ItemKind::Note, {"Body", "Subject", "Color"}},
        {ItemKind::DistributionList, {"DLName", "Subject"}},
    };
    for (const auto& c : cases) {
        for (const char* name : c.names) {
            // On failure the message shows the kind's type name and the property name, so a
            // missing entry can be found from the test log.
            EXPECT_NE(findStandardProperty(c.kind, name), nullptr) << typeNameOf(c.kind) << "." << name;
        }
    }
    // The lookup matches "fileas" without regard to case, and the entry's name field gives back
    // the catalogue spelling "FileAs".
    EXPECT_EQ(findStandardProperty(ItemKind::Contact, "fileas")->name, "FileAs");
    // FirstName is a Contact property and not a Mail one, so asking the Mail catalogue for it
    // gives nullptr.
    EXPECT_EQ(findStandardProperty(ItemKind::Mail, "FirstName"), nullptr);
}

TEST(PropertyCatalogTest, MessageClassesGiveTheirKinds) {
    struct Case {
        const char* messageClass;
        ItemKind kind;
    } cases[] = {
        {"IPM.Note", ItemKind::Mail},
        {"ipm.note.SMIME", ItemKind::Mail},
        {"IPM.Contact", ItemKind::Contact},
        {"IPM.Contact.Quillmark Account", ItemKind::Contact},
        {"IPM.ContactX", ItemKind::Mail},
        {"IPM.Appointment", ItemKind::Appointment},
        {"IPM.Task", ItemKind::Task},
        {"IPM.StickyNote", ItemKind::Note},
        {"IPM.Post", ItemKind::Post},
        {"IPM.DistList", ItemKind::DistributionList},
        {"IPM.Schedule.Meeting.Request", ItemKind::MeetingRequest},
        {"REPORT.IPM.Note.NDR", ItemKind::Report},
        {"", ItemKind::Mail},
    };
    // "IPM.Contact.Quillmark Account" gives Contact but "IPM.ContactX" gives Mail, so a class
    // matches a known class only whole or followed by a dot. "ipm.note.SMIME" shows that case is
    // ignored. An empty class falls back to Mail, and a REPORT. prefix gives Report.
    for (const auto& c : cases) EXPECT_EQ(kindOfMessageClass(c.messageClass), c.kind) << c.messageClass;
}

}  // namespace
}  // namespace outlook
