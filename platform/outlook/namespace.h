#pragma once
// The message store of one mail profile, as the "MAPI" namespace shows it: the mailbox root with
// its default folders, items found by EntryID, the address lists, and the faults a test can cause.
//
// The store is one SQLite file (through SQLCipher, without a key) under the installation's
// outlook folder. Several processes may open it at once; a Save is durable when it returns and
// is one transaction, so a crash never leaves half an item. Events are raised in the process
// that made the change; pollChanges raises them for changes other processes made.

#include "platform/outlook/constants.h"
#include "platform/outlook/faults.h"
#include "platform/outlook/forward.h"
#include "platform/runtime/object.h"
#include "platform/runtime/variant.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace outlook {

class Namespace : public runtime::Object {
public:
    explicit Namespace(detail::StatePtr state);

    // Opens the file, creating it with its default folders the first time.
    static std::shared_ptr<Namespace> open(const std::filesystem::path& storeFile);
    // ROOT/outlook/<profile>.store of the installation; a profile name that is no plain
    // file name raises 52.
    static std::filesystem::path storeFileOf(std::string_view profile);
    static std::shared_ptr<Namespace> openProfile(std::string_view profile);

    std::string typeName() const override { return "NameSpace"; }
    FolderPtr getDefaultFolder(DefaultFolder folder) const;
    FolderPtr root() const;
    // The top of the namespace: the mailbox root is its one folder.
    std::shared_ptr<Folders> folders() const;
    // An unknown EntryID raises.
    ItemPtr getItemFromId(std::string_view entryId) const;
    FolderPtr getFolderFromId(std::string_view entryId) const;
    std::shared_ptr<AddressLists> addressLists() const;
    // A new unsaved item that goes to the default folder of its type when saved.
    ItemPtr createItem(ItemType type) const;

    // The profile's user: a name, or the Exchange form "/O=ORG/OU=SITE/CN=RECIPIENTS/CN=name".
    std::string currentUser() const;
    void setCurrentUser(std::string_view name);
    // A namespace is logged on to its store from the start, so the client keeps the session it
    // has whatever profile is named, as it did for a program logging on while it ran.
    void logon(std::string_view profile = {}, std::string_view password = {}, bool showDialog = false,
               bool newSession = false);

    // Raises ItemAdd, ItemChange and ItemRemove for what other processes changed since the last call.
    void pollChanges();

    Faults& faults() const;
    const detail::StatePtr& state() const { return state_; }

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    detail::StatePtr state_;
};

}  // namespace outlook
