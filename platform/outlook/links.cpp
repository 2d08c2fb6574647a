/*
 * Resolves an item's links and adds new ones. Link::item gives Nothing when its target has no
 * stored revision, so a deleted target reads as gone. Links::add appends a link named with the
 * target's display name at that moment, then marks the owning item changed so the new link is
 * saved with it.
 */
#include "platform/outlook/links.h"

#include "platform/outlook/detail/owner.h"
#include "platform/outlook/detail/store_state.h"
#include "platform/outlook/item.h"
#include "platform/runtime/members.h"

namespace outlook {

using detail::ownerOf;

ItemPtr Link::item() const {
    state_->faults().checkReachable();
    if (!state_->storedRevision(target_)) return nullptr;
    return state_->item(target_);
}

const runtime::MemberTable& Link::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<Link>().property("Name", &Link::name).property("Item", &Link::item);
    return table;
}

LinkPtr Links::add(const ItemPtr& target) {
    auto owner = ownerOf(owner_);
    if (!target) runtime::raise(runtime::err::ObjectRequired);
    // An identifier of 0 marks an item never saved; a link keeps only the identifier, so it needs
    // a real one.
    if (target->id() == 0) runtime::raise(runtime::err::InvalidCall, "An item must be saved before it can be linked.");
    for (const auto& link : list_) {
        // Duplicates are found by identifier, so two loads of the same item still give the one
        // existing link.
        if (link->target() == target->id()) return link;
    }
    auto link = std::make_shared<Link>(owner->state(), target->id(), owner->state()->itemDisplayName(target->id()));
    list_.push_back(link);
    owner->markChanged();
    return link;
}

const runtime::MemberTable& Links::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<Links>(ChildCollection::memberTable()).method("Add", &Links::add);
    return table;
}

}  // namespace outlook
