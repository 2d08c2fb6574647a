#pragma once
// The groups and shortcuts of the Outlook Bar and the pane's visibility, in tables of their own
// in the profile's store. A shortcut to a folder keeps the folder's EntryID, any other its text.

#include "platform/outlook/forward.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace outlook::detail {

struct GroupRow {
    std::int64_t id = 0;
    std::string name;
};

struct ShortcutRow {
    std::int64_t id = 0;
    std::string name;
    std::string folderEntryId;  // empty for a target that is no folder
    std::string text;
};

class OutlookBarStore {
public:
    explicit OutlookBarStore(StatePtr state);

    const StatePtr& state() const { return state_; }

    std::vector<GroupRow> groups();
    std::vector<ShortcutRow> shortcuts(std::int64_t groupId);
    std::int64_t addGroup(const std::string& name, std::int64_t place);
    void renameGroup(std::int64_t id, const std::string& name);
    void removeGroup(std::int64_t id);
    std::int64_t addShortcut(std::int64_t groupId, const ShortcutRow& row, std::int64_t place);
    void removeShortcut(std::int64_t id);
    // Rows in their new order: each gets its 1-based place.
    void placeGroups(const std::vector<std::int64_t>& ids);
    void placeShortcuts(const std::vector<std::int64_t>& ids);

    bool visible();
    void setVisible(bool visible);

private:
    void firstUse();

    StatePtr state_;
};

}  // namespace outlook::detail
