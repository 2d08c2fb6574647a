#include "platform/outlook/folder.h"

#include "platform/outlook/detail/store_state.h"
#include "platform/outlook/item_kind.h"
#include "platform/outlook/items.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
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

ItemsPtr Folder::items() const {
    state_->faults().checkReachable();
    state_->folderRow(id_);
    return state_->items(id_);
}

void Folder::remove() {
    state_->faults().checkReachable();
    const auto row = state_->folderRow(id_);
    if (row.defaultFolder || row.parentId == 0) {
        runtime::raise(runtime::err::OperationFailed, "Cannot delete the folder " + row.name + ": the mail client needs it.");
    }
    const std::int64_t deleted = state_->defaultFolderId(DefaultFolder::DeletedItems);
    if (state_->isInside(id_, deleted)) {
        state_->deleteFolderTree(id_);
        return;
    }
    // A folder of the same name deleted before stays; this one takes a free name beside it.
    std::string name = row.name;
    for (int n = 2; state_->childNamed(deleted, name); ++n) name = row.name + " (" + std::to_string(n) + ")";
    if (name != row.name) state_->renameFolder(id_, name);
    state_->reparentFolder(id_, deleted);
}

FolderPtr Folder::copyTo(const FolderPtr& destination) const {
    state_->faults().checkReachable();
    if (!destination) runtime::raise(runtime::err::ObjectRequired);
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

runtime::Variant Folder::getProperty(std::string_view name) {
    const std::string key = runtime::foldCase(name);
    if (key == "name") return this->name();
    if (key == "entryid") return entryId();
    if (key == "defaultitemtype") return static_cast<int>(defaultItemType());
    if (key == "folderpath") return folderPath();
    if (key == "folders") return folders();
    if (key == "items") return items();
    if (key == "parent") {
        FolderPtr up = parent();
        return up ? runtime::Variant(up) : runtime::Variant(runtime::ObjectPtr());
    }
    return Object::getProperty(name);
}

void Folder::setProperty(std::string_view name, const runtime::Variant& value) {
    if (runtime::equalsNoCase(name, "Name")) return setName(runtime::toText(value));
    Object::setProperty(name, value);
}

runtime::Variant Folder::invoke(std::string_view method, std::vector<runtime::Variant>& args) {
    const std::string key = runtime::foldCase(method);
    auto destination = [&]() -> FolderPtr {
        if (args.empty()) runtime::raise(runtime::err::InvalidCall);
        auto folder = std::dynamic_pointer_cast<Folder>(args[0].asObject());
        if (!folder) runtime::raise(runtime::err::TypeMismatch);
        return folder;
    };
    if (key == "delete") {
        remove();
        return {};
    }
    if (key == "copyto") return copyTo(destination());
    if (key == "moveto") {
        moveTo(destination());
        return {};
    }
    return Object::invoke(method, args);
}

std::vector<std::int64_t> Folders::ids() const {
    state_->faults().checkReachable();
    if (parent_ == 0) return {state_->rootId()};
    return state_->childIds(parent_);
}

FolderPtr Folders::add(std::string_view name, std::optional<DefaultFolder> type) {
    state_->faults().checkReachable();
    if (parent_ == 0) runtime::raise(runtime::err::OperationFailed, "A folder is added inside the mailbox.");
    const ItemType itemType = type ? itemTypeOfDefaultFolder(*type) : state_->folderRow(parent_).itemType;
    return state_->folder(state_->createFolder(parent_, name, itemType));
}

std::size_t Folders::count() const { return ids().size(); }

FolderPtr Folders::item(std::size_t position) const {
    const auto list = ids();
    if (position < 1 || position > list.size()) runtime::raise(runtime::err::SubscriptOutOfRange);
    return state_->folder(list[position - 1]);
}

FolderPtr Folders::find(std::string_view name) const {
    state_->faults().checkReachable();
    if (parent_ == 0) {
        const std::int64_t root = state_->rootId();
        return runtime::equalsNoCase(state_->folderRow(root).name, runtime::trim(name)) ? state_->folder(root) : nullptr;
    }
    const auto id = state_->childNamed(parent_, name);
    return id ? state_->folder(*id) : nullptr;
}

FolderPtr Folders::item(std::string_view name) const {
    FolderPtr found = find(name);
    if (!found) runtime::raise(runtime::err::OperationFailed, "The folder " + std::string(name) + " could not be found.");
    return found;
}

void Folders::remove(std::size_t position) { item(position)->remove(); }

runtime::Variant Folders::getProperty(std::string_view name) {
    if (runtime::equalsNoCase(name, "Count")) return static_cast<std::int64_t>(count());
    return Object::getProperty(name);
}

runtime::Variant Folders::invoke(std::string_view method, std::vector<runtime::Variant>& args) {
    const std::string key = runtime::foldCase(method);
    if ((key == "add" || key == "item" || key == "remove") && args.empty()) runtime::raise(runtime::err::InvalidCall);
    if (key == "add") {
        std::optional<DefaultFolder> type;
        if (args.size() > 1 && !args[1].isEmpty()) type = static_cast<DefaultFolder>(runtime::toLong(args[1]));
        return add(runtime::toText(args[0]), type);
    }
    if (key == "item") {
        if (args[0].kind() == runtime::VariantKind::String) return item(args[0].asString());
        return item(static_cast<std::size_t>(runtime::toLong(args[0])));
    }
    if (key == "remove") {
        remove(static_cast<std::size_t>(runtime::toLong(args[0])));
        return {};
    }
    return Object::invoke(method, args);
}

}  // namespace outlook
