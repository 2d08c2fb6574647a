#pragma once
// Faults a test causes on purpose, as the mail client could show them: an item in conflict
// (reading it raises 4096), an item that cannot be read, the application gone (462), and a
// folder that cannot be filtered. They live only in the namespace that set them.

#include "platform/outlook/forward.h"
#include "platform/runtime/error.h"

#include <cstdint>
#include <map>
#include <set>

namespace outlook {

class Faults {
public:
    void setInConflict(const Item& item, bool on = true);
    void setUnreadable(const Item& item, bool on = true);
    void setUnfilterable(const Folder& folder, int errorNumber = runtime::err::OperationFailed);
    void setApplicationGone(bool gone = true) { gone_ = gone; }
    void clear();

    // Raised by the store where the fault shows.
    void checkReachable() const;
    void checkItem(std::int64_t itemId) const;
    void checkFilter(std::int64_t folderId) const;

private:
    bool gone_ = false;
    std::set<std::int64_t> inConflict_;
    std::set<std::int64_t> unreadable_;
    std::map<std::int64_t, int> unfilterable_;
};

}  // namespace outlook
