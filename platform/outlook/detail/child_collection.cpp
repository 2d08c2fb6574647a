/*
 * Out-of-line bodies for the collection template's checks and change mark, forwarding to ownerOf,
 * indexOf and the item's own markChanged.
 */
#include "platform/outlook/detail/child_collection.h"

#include "platform/outlook/detail/owner.h"
#include "platform/outlook/item.h"

namespace outlook::detail {

std::shared_ptr<Item> checkedOwner(const std::weak_ptr<Item>& owner) { return ownerOf(owner); }

std::size_t checkedIndex(std::size_t position, std::size_t count) { return indexOf(position, count); }

void markChanged(Item& owner) { owner.markChanged(); }

}  // namespace outlook::detail
