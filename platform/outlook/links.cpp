#include "platform/outlook/links.h"

#include "platform/outlook/detail/owner.h"
#include "platform/outlook/detail/store_state.h"
#include "platform/outlook/item.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/text.h"

namespace outlook {

using detail::ownerOf;

ItemPtr Link::item() const {
    state_->faults().checkReachable();
    if (!state_->storedRevision(target_)) return nullptr;
    return state_->item(target_);
}

runtime::Variant Link::getProperty(std::string_view name) {
    const std::string key = runtime::foldCase(name);
    if (key == "name") return name_;
    if (key == "item") {
        ItemPtr target = item();
        return target ? runtime::Variant(target) : runtime::Variant(runtime::ObjectPtr());
    }
    return Object::getProperty(name);
}

LinkPtr Links::add(const ItemPtr& target) {
    auto owner = ownerOf(owner_);
    if (!target) runtime::raise(runtime::err::ObjectRequired);
    if (target->id() == 0) runtime::raise(runtime::err::InvalidCall, "An item must be saved before it can be linked.");
    for (const auto& link : list_) {
        if (link->target() == target->id()) return link;
    }
    auto link = std::make_shared<Link>(owner->state(), target->id(), owner->state()->itemDisplayName(target->id()));
    list_.push_back(link);
    owner->markChanged();
    return link;
}

runtime::Variant Links::invoke(std::string_view method, std::vector<runtime::Variant>& args) {
    if (runtime::equalsNoCase(method, "Add")) {
        auto target = std::dynamic_pointer_cast<Item>(detail::requiredArgument(args, 0).asObject());
        if (!target) runtime::raise(runtime::err::TypeMismatch);
        return add(target);
    }
    return ChildCollection::invoke(method, args);
}

}  // namespace outlook
