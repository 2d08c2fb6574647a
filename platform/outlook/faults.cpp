/*
 * Keeps the faults a test sets by item id, by folder id, plus one application-gone flag; the store
 * calls the check methods before it acts, and each check raises the matching runtime error while
 * its fault is set.
 */
#include "platform/outlook/faults.h"

#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"

namespace outlook {

// Faults are keyed by id, so every Item with this id shares it; clearing an id never set does
// nothing.
void Faults::setInConflict(const Item& item, bool on) {
    if (on) inConflict_.insert(item.id());
    else inConflict_.erase(item.id());
}

void Faults::setUnreadable(const Item& item, bool on) {
    if (on) unreadable_.insert(item.id());
    else unreadable_.erase(item.id());
}

void Faults::setUnfilterable(const Folder& folder, int errorNumber) { unfilterable_[folder.id()] = errorNumber; }

void Faults::clear() {
    gone_ = false;
    inConflict_.clear();
    unreadable_.clear();
    unfilterable_.clear();
}

void Faults::checkReachable() const {
    if (gone_) runtime::raise(runtime::err::ServerUnavailable);
}

void Faults::checkItem(std::int64_t itemId) const {
    // Conflict is tested first, so an item marked both ways raises the conflict error.
    if (inConflict_.contains(itemId)) runtime::raise(runtime::err::ItemInConflict);
    if (unreadable_.contains(itemId)) runtime::raise(runtime::err::OperationFailed, "The item cannot be read.");
}

void Faults::checkFilter(std::int64_t folderId) const {
    if (auto found = unfilterable_.find(folderId); found != unfilterable_.end()) {
        runtime::raise(found->second, "The folder cannot be filtered.");
    }
}

}  // namespace outlook
