// The accounts folder and the shortcuts of the Outlook Bar's first group.
#include "addin/quill_orvak_class.h"

#include "platform/outlook/folder.h"
#include "platform/runtime/text.h"

namespace addin {

using runtime::Variant;

// Searches the sibling folders of Contacts by 1-based index for a name equal to "QUILLMARK
// ACCOUNTS" after upper-casing. Returns null when none matches.
outlook::FolderPtr QuillOrvakClass::findAccountsFolder() const {
    auto folders = contactsFolder_->parent()->folders();
    for (std::size_t i = 1; i <= folders->count(); ++i) {
        auto folder = folders->item(i);
        if (runtime::ucase(folder->name()) == "QUILLMARK ACCOUNTS") return folder;
    }
    return nullptr;
}

std::shared_ptr<outlook::OutlookBarShortcuts> QuillOrvakClass::firstGroupShortcuts() const {
    // Index 1 is the first group of the Outlook Bar.
    return application_->outlookBar()->groups()->item(1)->shortcuts();
}

// Names are compared ignoring case.
bool QuillOrvakClass::hasShortcut(std::string_view name) const {
    for (const auto& shortcut : firstGroupShortcuts()->list()) {
        if (runtime::equalsNoCase(shortcut->name(), name)) return true;
    }
    return false;
}

// Returns whether a shortcut was removed, so callers can log only real removals.
bool QuillOrvakClass::removeShortcut(std::string_view name) {
    if (!hasShortcut(name)) return false;
    firstGroupShortcuts()->remove(std::string(name));
    return true;
}

void QuillOrvakClass::addAccountsShortcut() {
    // The accounts folder shortcut is added at position 1 of the first group.
    firstGroupShortcuts()->add(Variant(runtime::ObjectPtr(accountsFolder_)), std::string(AccountsFolderName), 1);
}

}  // namespace addin
