/*
 * Reads and writes the Outlook Bar's rows in the outlook_bar_groups and outlook_bar_shortcuts
 * tables, and two keys in session_settings, through the shared store state. Each change runs
 * inside state_->write, while reads query the connection directly. Order comes from a place
 * column, with id breaking ties. Constructing the store seeds one default group the first time a
 * store is used, and a settings key records that this was done.
 */
#include "platform/outlook/session/detail/outlook_bar_store.h"

#include "platform/outlook/detail/store_state.h"

namespace outlook::detail {

namespace {

// Only the presence of this key's row is tested, never its value.
constexpr const char* madeKey = "outlook_bar.made";
// A value of "0" means hidden; any other value, or no row, means visible.
constexpr const char* visibleKey = "outlook_bar.visible";

// The shortcuts a new store's first group holds, in order.
constexpr DefaultFolder firstShortcuts[] = {DefaultFolder::Inbox, DefaultFolder::Calendar, DefaultFolder::Contacts,
                                            DefaultFolder::Tasks, DefaultFolder::Notes,    DefaultFolder::DeletedItems};

}  // namespace

OutlookBarStore::OutlookBarStore(StatePtr state) : state_(std::move(state)) { firstUse(); }

// A store gets its first group once; a user who later removes every group keeps none.
void OutlookBarStore::firstUse() {
    // The check, the group, its shortcuts and the mark all run inside one write callback.
    state_->write([&] {
        Connection& db = state_->db();
        Statement made = db.prepare("SELECT value FROM session_settings WHERE key = ?");
        made.bind(1, madeKey);
        // Once the key exists, seeding is skipped, even if every group has since been removed.
        if (made.step()) return;
        const std::int64_t group = addGroup("Outlook Shortcuts", 1);
        std::int64_t place = 0;
        for (DefaultFolder number : firstShortcuts) {
            // Each shortcut stores the default folder's entry id and name, and the shortcuts take
            // places 1 through 6 in array order.
            const FolderRow folder = state_->folderRow(state_->defaultFolderId(number));
            // The row's id field, 0 here, is not bound by addShortcut; the real id comes from the
            // insert.
            addShortcut(group, ShortcutRow{0, folder.name, folder.entryId, {}}, ++place);
        }
        Statement mark = db.prepare("INSERT INTO session_settings(key, value) VALUES (?, '1')");
        mark.bind(1, madeKey).run();
    });
}

std::vector<GroupRow> OutlookBarStore::groups() {
    std::vector<GroupRow> rows;
    // Rows that share a place come out lower id first.
    Statement select = state_->db().prepare("SELECT id, name FROM outlook_bar_groups ORDER BY place, id");
    while (select.step()) rows.push_back({select.integer(0), select.text(1)});
    return rows;
}

std::vector<ShortcutRow> OutlookBarStore::shortcuts(std::int64_t groupId) {
    std::vector<ShortcutRow> rows;
    Statement select = state_->db().prepare(
        "SELECT id, name, folder_entry_id, target FROM outlook_bar_shortcuts WHERE group_id = ? ORDER BY place, id");
    select.bind(1, groupId);
    while (select.step()) rows.push_back({select.integer(0), select.text(1), select.text(2), select.text(3)});
    return rows;
}

std::int64_t OutlookBarStore::addGroup(const std::string& name, std::int64_t place) {
    return state_->write([&] {
        Statement insert = state_->db().prepare("INSERT INTO outlook_bar_groups(place, name) VALUES (?, ?)");
        insert.bind(1, place).bind(2, name).run();
        // lastInsertId is read inside the same write, right after the insert, so it gives this
        // row's id.
        return state_->db().lastInsertId();
    });
}

void OutlookBarStore::renameGroup(std::int64_t id, const std::string& name) {
    state_->write([&] {
        Statement update = state_->db().prepare("UPDATE outlook_bar_groups SET name = ? WHERE id = ?");
        update.bind(1, name).bind(2, id).run();
    });
}

void OutlookBarStore::removeGroup(std::int64_t id) {
    state_->write([&] {
        Statement drop = state_->db().prepare("DELETE FROM outlook_bar_groups WHERE id = ?");
        drop.bind(1, id).run();
    });
}

std::int64_t OutlookBarStore::addShortcut(std::int64_t groupId, const ShortcutRow& row, std::int64_t place) {
    return state_->write([&] {
        Statement insert = state_->db().prepare(
            "INSERT INTO outlook_bar_shortcuts(group_id, place, name, folder_entry_id, target) VALUES (?, ?, ?, ?, ?)");
        insert.bind(1, groupId).bind(2, place).bind(3, row.name).bind(4, row.folderEntryId).bind(5, row.text).run();
        return state_->db().lastInsertId();
    });
}

void OutlookBarStore::removeShortcut(std::int64_t id) {
    state_->write([&] {
        Statement drop = state_->db().prepare("DELETE FROM outlook_bar_shortcuts WHERE id = ?");
        drop.bind(1, id).run();
    });
}

// Gives places 1..n in the order the ids are passed; any row not listed keeps its old place.
void OutlookBarStore::placeGroups(const std::vector<std::int64_t>& ids) {
    state_->write([&] {
        Statement update = state_->db().prepare("UPDATE outlook_bar_groups SET place = ? WHERE id = ?");
        std::int64_t place = 0;
        for (std::int64_t id : ids) {
            update.bind(1, ++place).bind(2, id).run();
        }
    });
}

void OutlookBarStore::placeShortcuts(const std::vector<std::int64_t>& ids) {
    state_->write([&] {
        Statement update = state_->db().prepare("UPDATE outlook_bar_shortcuts SET place = ? WHERE id = ?");
        std::int64_t place = 0;
        for (std::int64_t id : ids) {
            update.bind(1, ++place).bind(2, id).run();
        }
    });
}

bool OutlookBarStore::visible() {
    Statement select = state_->db().prepare("SELECT value FROM session_settings WHERE key = ?");
    select.bind(1, visibleKey);
    // With no row the bar reads as visible; "0" gives false and "1" gives true.
    return !select.step() || select.text(0) != "0";
}

void OutlookBarStore::setVisible(bool visible) {
    state_->write([&] {
        // INSERT OR REPLACE keeps a single row for the key, overwriting any earlier value.
        Statement put = state_->db().prepare("INSERT OR REPLACE INTO session_settings(key, value) VALUES (?, ?)");
        put.bind(1, visibleKey).bind(2, visible ? "1" : "0").run();
    });
}

}  // namespace outlook::detail
