/*
 * Opens a profile's message store and hands out its folders, items, address lists and current
 * user. The namespace holds only the shared store state, so every object it returns works on that
 * one store. Each accessor asks that state whether the store is reachable before touching it, so
 * an injected fault raises there first. Profile names are turned into store file paths and checked
 * before any file is opened.
 */
#include "platform/outlook/namespace.h"

#include "platform/outlook/address_lists.h"
#include "platform/outlook/detail/store_state.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/item_kind.h"
#include "platform/outlook/items.h"
#include "platform/runtime/error.h"
#include "platform/runtime/members.h"
#include "platform/runtime/text.h"
#include "platform/win/installation.h"

namespace outlook {

namespace {

// Where each kind of new item goes when it is saved.
DefaultFolder homeOf(ItemType type) {
    // Contacts and distribution lists both go to Contacts, and mail and posts both start in
    // Drafts.
    switch (type) {
    case ItemType::Appointment: return DefaultFolder::Calendar;
    case ItemType::Contact:
    case ItemType::DistributionList: return DefaultFolder::Contacts;
    case ItemType::Task: return DefaultFolder::Tasks;
    case ItemType::Journal: return DefaultFolder::Journal;
    case ItemType::Note: return DefaultFolder::Notes;
    case ItemType::Mail:
    case ItemType::Post: return DefaultFolder::Drafts;
    }
    // Reached only for a value outside the listed enumerators, which then goes to Drafts as well.
    return DefaultFolder::Drafts;
}

}  // namespace

Namespace::Namespace(detail::StatePtr state) : state_(std::move(state)) {}

std::shared_ptr<Namespace> Namespace::open(const std::filesystem::path& storeFile) {
    // The parent folder is made first so the first open of a new profile has somewhere to create
    // its file; create_directories does nothing when the folder already exists.
    std::filesystem::create_directories(storeFile.parent_path());
    return std::make_shared<Namespace>(detail::StoreState::open(storeFile));
}

std::filesystem::path Namespace::storeFileOf(std::string_view profile) {
    // Surrounding blanks are trimmed before the check, so " Work " names the same store as "Work".
    // Names that are empty, are "." or "..", or hold a separator, drive colon or wildcard
    // character could not be a plain file name and raise.
    const std::string name = runtime::trim(profile);
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of("/\\:<>\"|?*") != std::string::npos) {
        runtime::raise(runtime::err::BadFileNameOrNumber, "The profile name " + name + " cannot name a store.");
    }
    // Example: profile "Work" gives the installation's outlook folder joined with Work.store.
    return win::installation().outlookFolder() / (name + ".store");
}

std::shared_ptr<Namespace> Namespace::openProfile(std::string_view profile) { return open(storeFileOf(profile)); }

FolderPtr Namespace::getDefaultFolder(DefaultFolder folder) const {
    state_->faults().checkReachable();
    return state_->folder(state_->defaultFolderId(folder));
}

FolderPtr Namespace::root() const {
    state_->faults().checkReachable();
    return state_->folder(state_->rootId());
}

std::shared_ptr<Folders> Namespace::folders() const {
    state_->faults().checkReachable();
    return std::make_shared<Folders>(state_, 0);
}

ItemPtr Namespace::getItemFromId(std::string_view entryId) const {
    state_->faults().checkReachable();
    // The EntryID is looked up in the store; an unknown one raises OperationFailed naming the ID
    // instead of giving Nothing.
    const auto id = state_->itemIdOf(entryId);
    if (!id) runtime::raise(runtime::err::OperationFailed, "The item " + std::string(entryId) + " could not be found.");
    return state_->item(*id);
}

FolderPtr Namespace::getFolderFromId(std::string_view entryId) const {
    state_->faults().checkReachable();
    const auto id = state_->folderIdOf(entryId);
    if (!id) runtime::raise(runtime::err::OperationFailed, "The folder " + std::string(entryId) + " could not be found.");
    return state_->folder(*id);
}

std::shared_ptr<AddressLists> Namespace::addressLists() const {
    state_->faults().checkReachable();
    return std::make_shared<AddressLists>(state_);
}

ItemPtr Namespace::createItem(ItemType type) const {
    state_->faults().checkReachable();
    // The target folder is fixed now from the type's home, so an item created as a Task is saved
    // into the default Tasks folder. Its message class is the default one for the item's kind.
    return Item::create(state_, state_->defaultFolderId(homeOf(type)), defaultMessageClass(kindOfItemType(type)));
}

std::string Namespace::currentUser() const {
    state_->faults().checkReachable();
    return state_->currentUser();
}

void Namespace::setCurrentUser(std::string_view name) {
    state_->faults().checkReachable();
    state_->setCurrentUser(name);
}

// All arguments are ignored; only the reachability check can make Logon fail.
void Namespace::logon(std::string_view, std::string_view, bool, bool) { state_->faults().checkReachable(); }

void Namespace::pollChanges() {
    state_->faults().checkReachable();
    state_->pollChanges();
}

Faults& Namespace::faults() const { return state_->faults(); }

const runtime::MemberTable& Namespace::memberTable() const {
    // Script-visible members. Logon is bound through a lambda, so a script's call always runs with
    // the default arguments. CurrentUser is exposed here with a getter only, and each of the three
    // lookups takes one argument.
    static const runtime::MemberTable table =
        runtime::Members<Namespace>()
            .property("CurrentUser", &Namespace::currentUser)
            .property("Folders", &Namespace::folders)
            .property("AddressLists", &Namespace::addressLists)
            .method("Logon", [](Namespace& ns) { ns.logon(); })
            .method("GetDefaultFolder", &Namespace::getDefaultFolder, runtime::Arity{1})
            .method("GetItemFromID", &Namespace::getItemFromId, runtime::Arity{1})
            .method("GetFolderFromID", &Namespace::getFolderFromId, runtime::Arity{1});
    return table;
}

}  // namespace outlook
