#pragma once
// The files an item carries. Whatever name an attachment came with, the store keeps only its
// plain file name, so no name can lead a save out of the folder it is saved to.

#include "platform/outlook/constants.h"
#include "platform/outlook/detail/child_collection.h"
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

// The last part of a Windows or Unix path, with characters no file name may hold replaced by
// "_"; "attachment" when nothing usable is left ("..", "", "C:").
std::string plainFileName(std::string_view name);

class Attachment : public runtime::Object {
public:
    Attachment(std::weak_ptr<Item> owner, detail::StatePtr state);

    std::string typeName() const override { return "Attachment"; }
    const std::string& fileName() const { return fileName_; }
    const std::string& displayName() const { return displayName_; }
    void setDisplayName(std::string_view name);
    AttachmentType type() const { return type_; }
    std::int64_t size() const { return size_; }
    std::size_t index() const;

    // Writes the content to the Windows-style path (resolved in the installation), exactly there.
    void saveAsFile(std::string_view windowsPath) const;
    std::vector<unsigned char> content() const;
    void remove();

    // Once the item is gone, reading any member raises 3420.
    runtime::Variant getProperty(std::string_view name) override;

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    friend class Attachments;
    friend class Item;
    friend class detail::StoreState;
    std::weak_ptr<Item> owner_;
    detail::StatePtr state_;
    std::int64_t id_ = 0;  // 0 until stored
    AttachmentType type_ = AttachmentType::ByValue;
    std::string fileName_;
    std::string displayName_;
    std::int64_t size_ = 0;
    std::optional<std::vector<unsigned char>> pending_;  // content not stored yet
};

using AttachmentPtr = std::shared_ptr<Attachment>;

class Attachments : public detail::ChildCollection<Attachment> {
public:
    Attachments(std::weak_ptr<Item> owner, detail::StatePtr state)
        : ChildCollection(std::move(owner)), state_(std::move(state)) {}

    std::string typeName() const override { return "Attachments"; }
    // A file from a Windows-style path in the installation.
    AttachmentPtr add(std::string_view windowsPath, AttachmentType type = AttachmentType::ByValue,
                      std::string_view displayName = {});
    // Content given directly (imports); the name is reduced to its plain file name.
    AttachmentPtr addContent(std::string_view fileName, std::vector<unsigned char> content,
                             std::string_view displayName = {}, AttachmentType type = AttachmentType::ByValue);

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    friend class Item;
    friend class detail::StoreState;
    friend class Attachment;
    void removing(const Attachment& attachment) override;

    detail::StatePtr state_;
    std::vector<std::int64_t> removed_;  // stored attachments to drop at the next save
};

}  // namespace outlook
