#pragma once
// What the collections an item carries (attachments, links, recipients, actions, user
// properties) have in common: the list, the item they belong to, 1-based access, Count, and
// Item and Remove by position. Each collection keeps its own Add and whatever else only it knows.

#include "platform/outlook/forward.h"
#include "platform/runtime/members.h"
#include "platform/runtime/object.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace outlook::detail {

// Out of line, because item.h includes the collections and so this header cannot see Item.
// The owner checked as every call of a collection checks it (gone raises 3420).
std::shared_ptr<Item> checkedOwner(const std::weak_ptr<Item>& owner);
// The 0-based index of a 1-based position; out of range raises 9.
std::size_t checkedIndex(std::size_t position, std::size_t count);
void markChanged(Item& owner);

template <class Child>
class ChildCollection : public runtime::Object {
public:
    using ChildPtr = std::shared_ptr<Child>;

    std::size_t count() const { return list_.size(); }
    ChildPtr item(std::size_t position) const {
        checkedOwner(owner_);
        return list_[checkedIndex(position, list_.size())];
    }
    // Marks the item changed.
    void remove(std::size_t position) {
        auto owner = checkedOwner(owner_);
        const std::size_t at = checkedIndex(position, list_.size());
        removing(*list_[at]);
        list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(at));
        markChanged(*owner);
    }

    const std::vector<ChildPtr>& list() const { return list_; }

protected:
    explicit ChildCollection(std::weak_ptr<Item> owner) : owner_(std::move(owner)) {}

    // A collection adds its own members (Add, Item by name, ...) to these.
    const runtime::MemberTable& memberTable() const override {
        static const runtime::MemberTable table = runtime::Members<ChildCollection>()
                                                      .property("Count", &ChildCollection::count)
                                                      .method("Item", &ChildCollection::item)
                                                      .method("Remove", &ChildCollection::remove);
        return table;
    }

    // A child leaving the list; a collection that must undo a stored child at the next save
    // remembers it here.
    virtual void removing(const Child&) {}

    std::weak_ptr<Item> owner_;
    std::vector<ChildPtr> list_;
};

}  // namespace outlook::detail
