#pragma once
// The rows an account or contact item stands for: QMACCOUNT and QMCONTACT written from the item,
// its name carried into the history, its attachments copied into the attachment store, and the
// user properties that tie the item to its row.

#include "common/qm_quill.h"
#include "platform/dao/dao.h"
#include "platform/outlook/forward.h"

#include <string>
#include <string_view>
#include <vector>

namespace addin {

inline constexpr std::string_view AccountCodeProperty = "Account Code";
inline constexpr std::string_view AccountNameProperty = "Account Name";
inline constexpr std::string_view ContactCodeProperty = "Contact Code";
inline constexpr std::string_view AccountActionName = "Activities on Account";
inline constexpr std::string_view ContactActionName = "Activities on Contact";

// A user property's text, trimmed; empty when the item has none.
std::string userText(const outlook::Item& item, std::string_view name);
// Adds the text property (to the folder's fields) when the item lacks it, then sets it.
void setUserText(const outlook::Item& item, std::string_view name, const std::string& value);
// Adds the custom action shown on the menu, unless the item has it.
void addCustomAction(const outlook::Item& item, std::string_view name);

// The name without "|", trimmed.
std::string withoutBars(std::string_view name);
// Trim(first + " " + Trim(middle + " " + last)).
std::string contactName(const std::string& first, const std::string& middle, const std::string& last);

enum class RowTexts { AsTheyAre, WithoutBars };

// The account's row by code, edited or added; E-mail fields take the display name of an Exchange
// address unless `plainAddresses`.
void writeAccountRow(dao::Database& database, const outlook::Item& item, const std::string& code,
                     const std::string& name, RowTexts texts, bool plainAddresses = false);
void writeContactRow(dao::Database& database, const outlook::Item& item, const std::string& code,
                     const std::string& name, RowTexts texts);
// The name into the account's (or contact's) QMAUDIT and QMACTIVITY rows.
void carryAccountName(dao::Database& database, const std::string& code, const std::string& name);
void carryContactName(dao::Database& database, const std::string& code, const std::string& name);

struct DocumentOwner {
    std::string accountId, account, contactId, contact;
};
// The item's attachments replace the files and rows stored for it before; the first one gives
// its "Document" history row unless the item has one. Every step fails alone.
void storeItemAttachments(common::QMQuill& quill, const outlook::Item& item, const DocumentOwner& owner);

}  // namespace addin

namespace addin {

// The properties a contact dropped into the accounts or Contacts folder hands to the item made
// from the template in its place (accounts take CompanyName too).
const std::vector<std::string_view>& droppedContactProperties();
// Copies each property; one that fails is passed over.
void copyProperties(const outlook::Item& from, outlook::Item& to, const std::vector<std::string_view>& properties);

}  // namespace addin
