#pragma once
// A folder of the mailbox: its subfolders, its items, the item type it holds and the user
// fields it knows (the names its items can be filtered by).

#include "platform/outlook/constants.h"
#include "platform/outlook/forward.h"
#include "platform/runtime/object.h"
#include "platform/runtime/variant.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace outlook {

class Folder : public runtime::Object {
public:
    Folder(detail::StatePtr state, std::int64_t id) : state_(std::move(state)), id_(id) {}

    std::string typeName() const override { return "MAPIFolder"; }
    std::int64_t id() const { return id_; }
    const detail::StatePtr& state() const { return state_; }
    std::string entryId() const;
    std::string name() const;
    // A name its parent already has (any case) raises.
    void setName(std::string_view name);
    // The mailbox root has none.
    FolderPtr parent() const;
    ItemType defaultItemType() const;
    std::optional<DefaultFolder> defaultFolder() const;
    // "\\Mailbox\\Inbox\\Projects"
    std::string folderPath() const;

    std::shared_ptr<Folders> folders() const;
    // The same collection while a caller holds it, so its events reach every handler.
    ItemsPtr items() const;

    // Into Deleted Items; from Deleted Items it is gone for good. A default folder raises.
    void remove();
    // A copy of the folder with its items and subfolders inside the destination.
    FolderPtr copyTo(const FolderPtr& destination) const;
    void moveTo(const FolderPtr& destination);

    // The user fields the folder knows, by name without regard to case.
    std::optional<UserPropertyType> fieldType(std::string_view name) const;
    void addField(std::string_view name, UserPropertyType type);

    // The text of a standard property over every item of the folder, read at once rather than
    // item by item (an import's check for the mail the folder holds already).
    std::vector<std::string> propertyTexts(std::string_view property) const;

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    detail::StatePtr state_;
    std::int64_t id_;
};

class Folders : public runtime::Object {
public:
    // parent 0: the top of the namespace, whose one folder is the mailbox root.
    Folders(detail::StatePtr state, std::int64_t parent) : state_(std::move(state)), parent_(parent) {}

    std::string typeName() const override { return "Folders"; }
    // The new folder holds the items of the default folder named (else those of the parent).
    FolderPtr add(std::string_view name, std::optional<DefaultFolder> type = std::nullopt);
    std::size_t count() const;
    FolderPtr item(std::size_t position) const;       // out of range raises 9
    FolderPtr find(std::string_view name) const;      // by name, any case; nullptr when none
    FolderPtr item(std::string_view name) const;      // an unknown name raises
    void remove(std::size_t position);

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    std::vector<std::int64_t> ids() const;
    detail::StatePtr state_;
    std::int64_t parent_;
};

}  // namespace outlook
