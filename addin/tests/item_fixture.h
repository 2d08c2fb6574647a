#pragma once
// A running session after the first start, with the name picker and the search window installed:
// what the account and contact scenarios begin with. Windows are opened and typed into as a
// person does; rows are read back from the database.

#include "addin/quill_orvak_class.h"
#include "addin/tests/mail_fixture.h"

#include "platform/outlook/session/inspector.h"

#include <string>
#include <vector>

namespace addin::testing {

using Rows = std::vector<std::vector<std::string>>;

inline constexpr const char* AccountNameMandatory = "Entry of Account Name is Mandatory.";
inline constexpr const char* AccountDuplicated = "Duplication of Account is not allowed.";
inline constexpr const char* ContactNameMandatory = "Entry of Contact Name is Mandatory.";

class ItemFixture : public MailFixture {
public:
    ItemFixture();

    QuillOrvakClass& main() const;
    outlook::FolderPtr accounts() const;
    outlook::FolderPtr contacts() const;
    // The toolbar's Account or Contact: the window it opened.
    outlook::InspectorPtr newAccountWindow();
    outlook::InspectorPtr newContactWindow();
    // A new account saved and closed; its item.
    outlook::ItemPtr enterAccount(const std::string& name);
    // A new contact saved and closed, tied to the account picked by `account` when not empty.
    outlook::ItemPtr enterContact(const std::string& first, const std::string& last, const std::string& account = "");
    // The item's window, opened from its folder shown in the main window.
    outlook::InspectorPtr openItem(const outlook::ItemPtr& item);
    // Typed into the account picker of a contact window, and the box left.
    void pickAccount(const outlook::InspectorPtr& window, const std::string& text);
    // An information box of the product.
    void expectMessage(const std::string& text);
    // Every value as text, Null as "".
    Rows rows(const std::string& statement);
    std::string code(const outlook::Item& item, const std::string& property) const { return userProperty(item, property); }
};

}  // namespace addin::testing
