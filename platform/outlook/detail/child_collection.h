#pragma once
// What the collections an item carries (attachments, links, recipients, actions, user
// properties) have in common: the list, the item they belong to, 1-based access, Count, and
// Item and Remove by position. Each collection keeps its own Add and whatever else only it knows.

#include "platform/outlook/forward.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/object.h"
#include "platform/runtime/text.h"
#include "platform/runtime/variant.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace outlook::detail {

// Out of line, because item.h includes the collections and so this header cannot see Item.
// The owner checked as every call of a collection checks it (gone raises 3420).
std::shared_ptr<Item> checkedOwner(const std::weak_ptr<Item>& owner);
// The 0-based index of a 1-based position; out of range raises 9.
std::size_t checkedIndex(std::size_t position, std::size_t count);
void markChanged(Item& owner);
// A late-bound call's argument; a missing one raises 5.
const runtime::Variant& requiredArgument(const std::vector<runtime::Variant>& args, std::size_t at);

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

    runtime::Variant getProperty(std::string_view name) override {
        if (runtime::equalsNoCase(name, "Count")) return static_cast<std::int64_t>(count());
        return Object::getProperty(name);
    }
    // A collection answers its own calls (Add, Item by name, ...) first and passes the rest here.
    runtime::Variant invoke(std::string_view method, std::vector<runtime::Variant>& args) override {
        const std::string key = runtime::foldCase(method);
        if (key == "item") return item(position(requiredArgument(args, 0)));
        if (key == "remove") {
            remove(position(requiredArgument(args, 0)));
            return {};
        }
        return Object::invoke(method, args);
    }

protected:
    explicit ChildCollection(std::weak_ptr<Item> owner) : owner_(std::move(owner)) {}

    // A child leaving the list; a collection that must undo a stored child at the next save
    // remembers it here.
    virtual void removing(const Child&) {}

    static std::size_t position(const runtime::Variant& value) {
        return static_cast<std::size_t>(runtime::toLong(value));
    }

    std::weak_ptr<Item> owner_;
    std::vector<ChildPtr> list_;
};

}  // namespace outlook::detail
