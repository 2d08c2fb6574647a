#pragma once
// The item a sub-object belongs to, checked for the faults and for being gone.

#include "platform/outlook/item.h"
#include "platform/runtime/error.h"

#include <memory>

namespace outlook::detail {

inline std::shared_ptr<Item> ownerOf(const std::weak_ptr<Item>& owner) {
    auto item = owner.lock();
    if (!item) runtime::raise(runtime::err::ObjectInvalid);
    item->touch();
    return item;
}

// A 1-based position of a collection; out of range raises 9.
inline std::size_t indexOf(std::size_t position, std::size_t count) {
    if (position < 1 || position > count) runtime::raise(runtime::err::SubscriptOutOfRange);
    return position - 1;
}

}  // namespace outlook::detail
