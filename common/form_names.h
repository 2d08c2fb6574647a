#pragma once
// The form templates the installer lays out and the add-in fills in: their files on the data drive,
// the pages the add-in opens, the controls it finds there by name and the classes placed on them.

#include <string_view>

namespace common::form {

inline constexpr std::string_view AccountTemplate = "\\Templates\\ORVKACCT.OFT";
inline constexpr std::string_view ContactTemplate = "\\Templates\\ORVKCONT.OFT";
inline constexpr std::string_view ActivityTemplate = "\\Templates\\ORVKACTV.OFT";

// The page of the account and contact forms, and the activity form's page of its own.
inline constexpr std::string_view GeneralPage = "General";
inline constexpr std::string_view ActivityPage = "Activity";

// On the General page.
inline constexpr std::string_view CompanyLabel = "CompanyLabel";
inline constexpr std::string_view Company = "Company";
inline constexpr std::string_view Notes = "Notes";
// The account's contacts grid, an instance of ContactEntryClassId in the account template.
inline constexpr std::string_view ContactEntry = "QMOUTLContEntry1";

inline constexpr std::string_view ContactEntryClassId = "QMOutlookContactEntry.QMOUTLContEntry";
// Placed by the add-in: the account picker on the contact's General page, the activity details
// control on the Activity page.
inline constexpr std::string_view NamePickerClassId = "QMName_Proj.QMName";
inline constexpr std::string_view ActivityControlClassId = "QMAppointments.QMAppointment";

}  // namespace common::form
