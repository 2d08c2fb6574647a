/*
 * Folder and Folders are thin handles that hold the shared store state and an id; each call first
 * has the store's Faults check that the application is reachable, then reads or changes folder
 * rows through the state. Folder reports on one folder and renames, moves, copies or deletes it,
 * while Folders lists the children of one parent id, with parent 0 standing for the top level
 * whose only member is the root. The static member tables expose these methods under their
 * scripting names for dynamic calls.
 */
#include "platform/outlook/folder.h"

#include "platform/outlook/detail/store_state.h"
#include "platform/outlook/item_kind.h"
#include "platform/outlook/items.h"
#include "platform/runtime/error.h"
#include "platform/runtime/members.h"
#include "platform/runtime/text.h"

namespace outlook {

std::string Folder::entryId() const {
    state_->faults().checkReachable();
    return state_->folderRow(id_).entryId;
}

std::string Folder::name() const {
    state_->faults().checkReachable();
    return state_->folderRow(id_).name;
}

void Folder::setName(std::string_view name) {
    state_->faults().checkReachable();
    state_->renameFolder(id_, name);
}

FolderPtr Folder::parent() const {
    state_->faults().checkReachable();
    const auto row = state_->folderRow(id_);
    return row.parentId == 0 ? nullptr : state_->folder(row.parentId);
}

ItemType Folder::defaultItemType() const {
    state_->faults().checkReachable();
    return state_->folderRow(id_).itemType;
}

std::optional<DefaultFolder> Folder::defaultFolder() const {
    state_->faults().checkReachable();
    return state_->folderRow(id_).defaultFolder;
}

std::string Folder::folderPath() const {
    state_->faults().checkReachable();
    std::string path;
    // Walks up by parent id until the root's parent 0, putting a backslash before each name; for
    // Projects in Inbox in Mailbox the loop builds \Mailbox\Inbox\Projects and the return adds one
    // more backslash in front.
    for (std::int64_t at = id_; at != 0;) {
        const auto row = state_->folderRow(at);
        path = "\\" + row.name + path;
        at = row.parentId;
    }
    return "\\" + path;
}

std::shared_ptr<Folders> Folder::folders() const {
    state_->faults().checkReachable();
    return std::make_shared<Folders>(state_, id_);
}

std::vector<std::string> Folder::propertyTexts(std::string_view property) const {
    state_->faults().checkReachable();
    return state_->propertyTexts(id_, property);
}

ItemsPtr Folder::items() const {
    state_->faults().checkReachable();
    // The row is fetched and discarded so folderRow's own checks on id_ run before the collection
    // is handed out.
    state_->folderRow(id_);
    return state_->items(id_);
}

void Folder::remove() {
    state_->faults().checkReachable();
    const auto row = state_->folderRow(id_);
    // The root (parent id 0) and every default folder are refused.
    if (row.defaultFolder || row.parentId == 0) {
        runtime::raise(runtime::err::OperationFailed, "Cannot delete the folder " + row.name + ": the mail client needs it.");
    }
    const std::int64_t deleted = state_->defaultFolderId(DefaultFolder::DeletedItems);
    // A folder already inside Deleted Items is deleted with its whole subtree; any other folder is
    // moved there.
    if (state_->isInside(id_, deleted)) {
        state_->deleteFolderTree(id_);
        return;
    }
    // A folder of the same name deleted before stays; this one takes a free name beside it.
    std::string name = row.name;
    // With Reports already in Deleted Items, the tries go Reports (2), Reports (3) and so on until
    // childNamed finds no match; the rename comes before the reparent so the folder arrives under
    // the free name.
    for (int n = 2; state_->childNamed(deleted, name); ++n) name = row.name + " (" + std::to_string(n) + ")";
    if (name != row.name) state_->renameFolder(id_, name);
    state_->reparentFolder(id_, deleted);
}

FolderPtr Folder::copyTo(const FolderPtr& destination) const {
    state_->faults().checkReachable();
    if (!destination) runtime::raise(runtime::err::ObjectRequired);
    // Unlike moveTo, copying has no default-folder check; copyFolderTree returns the new folder's
    // id, which is turned into a handle.
    return state_->folder(state_->copyFolderTree(id_, destination->id()));
}

void Folder::moveTo(const FolderPtr& destination) {
    state_->faults().checkReachable();
    if (!destination) runtime::raise(runtime::err::ObjectRequired);
    const auto row = state_->folderRow(id_);
    if (row.defaultFolder || row.parentId == 0) {
        runtime::raise(runtime::err::OperationFailed, "Cannot move the folder " + row.name + ": the mail client needs it.");
    }
    state_->reparentFolder(id_, destination->id());
}

std::optional<UserPropertyType> Folder::fieldType(std::string_view name) const {
    state_->faults().checkReachable();
    return state_->fieldType(id_, name);
}

void Folder::addField(std::string_view name, UserPropertyType type) {
    state_->faults().checkReachable();
    state_->addField(id_, name, type);
}

const runtime::MemberTable& Folder::memberTable() const {
    static const runtime::MemberTable table = runtime::Members<Folder>()
                                                  .property("Name", &Folder::name, &Folder::setName)
                                                  .property("EntryID", &Folder::entryId)
                                                  .property("DefaultItemType", &Folder::defaultItemType)
                                                  .property("FolderPath", &Folder::folderPath)
                                                  .property("Folders", &Folder::folders)
                                                  .property("Items", &Folder::items)
                                                  .property("Parent", &Folder::parent)
                                                  .method("Delete", &Folder::remove)
                                                  .method("CopyTo", &Folder::copyTo)
                                                  .method("MoveTo", &Folder::moveTo);
    return table;
}

std::vector<std::int64_t> Folders::ids() const {
    state_->faults().checkReachable();
    // The top level lists only the root id.
    if (parent_ == 0) return {state_->rootId()};
    return state_->childIds(parent_);
}

FolderPtr Folders::add(std::string_view name, std::optional<DefaultFolder> type) {
    state_->faults().checkReachable();
    // Nothing can be added beside the root at the top level.
    if (parent_ == 0) runtime::raise(runtime::err::OperationFailed, "A folder is added inside the mailbox.");
    // Without a type the new folder takes its parent's item type.
    const ItemType itemType = type ? itemTypeOfDefaultFolder(*type) : state_->folderRow(parent_).itemType;
    return state_->folder(state_->createFolder(parent_, name, itemType));
}

// ids is re-read from the store on each call, so count and item(position) see changes made in
// between.
std::size_t Folders::count() const { return ids().size(); }

FolderPtr Folders::item(std::size_t position) const {
    const auto list = ids();
    // Positions start at 1: item(1) is the first child and item(0) raises.
    if (position < 1 || position > list.size()) runtime::raise(runtime::err::SubscriptOutOfRange);
    return state_->folder(list[position - 1]);
}

FolderPtr Folders::find(std::string_view name) const {
    state_->faults().checkReachable();
    if (parent_ == 0) {
        const std::int64_t root = state_->rootId();
        // At the top level only the root can match, compared without regard to case against the
        // trimmed name.
        return runtime::equalsNoCase(state_->folderRow(root).name, runtime::trim(name)) ? state_->folder(root) : nullptr;
    }
    const auto id = state_->childNamed(parent_, name);
    return id ? state_->folder(*id) : nullptr;
}

FolderPtr Folders::item(std::string_view name) const {
    FolderPtr found = find(name);
    // A nullptr from find becomes an error naming the folder as the caller wrote it.
    if (!found) runtime::raise(runtime::err::OperationFailed, "The folder " + std::string(name) + " could not be found.");
    return found;
}

// Goes through Folder::remove, so the move into Deleted Items and the refusal of default folders
// apply.
void Folders::remove(std::size_t position) { item(position)->remove(); }

const runtime::MemberTable& Folders::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<Folders>()
            .property("Count", &Folders::count)
            .method("Add", &Folders::add)
            .method("Item",
                    [](Folders& folders, runtime::Arguments& args) {
                        // A text argument selects by name; anything else is read as a 1-based
                        // position.
                        if (args.isText(0)) return folders.item(args[0].asString());
                        return folders.item(args.required<std::size_t>(0));
                    })
            .method("Remove", &Folders::remove);
    return table;
}

}  // namespace outlook
