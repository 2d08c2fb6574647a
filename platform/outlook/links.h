#pragma once
// The items an item is linked to (the contacts of a task or an appointment). A link follows its
// item when the item moves between folders; a link whose item is gone gives Nothing.

#include "platform/outlook/detail/child_collection.h"
#include "platform/outlook/forward.h"
#include "platform/runtime/object.h"
#include "platform/runtime/variant.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace outlook {

class Link : public runtime::Object {
public:
    Link(detail::StatePtr state, std::int64_t target, std::string name)
        : state_(std::move(state)), target_(target), name_(std::move(name)) {}

    std::string typeName() const override { return "Link"; }
    const std::string& name() const { return name_; }
    ItemPtr item() const;
    std::int64_t target() const { return target_; }

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    detail::StatePtr state_;
    std::int64_t target_;
    std::string name_;
};

using LinkPtr = std::shared_ptr<Link>;

class Links : public detail::ChildCollection<Link> {
public:
    explicit Links(std::weak_ptr<Item> owner) : ChildCollection(std::move(owner)) {}

    std::string typeName() const override { return "Links"; }
    // The item must have been saved; one already linked is not linked twice.
    LinkPtr add(const ItemPtr& item);

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    friend class Item;
    friend class detail::StoreState;
};

}  // namespace outlook
