/*
 * Reads and writes one window's command bars and their controls in the store's command_bars and
 * command_bar_controls tables. Bars are scoped by the window name given at construction. Controls
 * are selected by bar id and parent control id, where a null parent means the bar's top level.
 * saveBar and saveControl insert when the row's id is 0 and return the new row id; otherwise they
 * update in place. Every write runs through state_->write.
 */
#include "platform/outlook/session/detail/command_bar_store.h"

#include "platform/outlook/detail/store_state.h"

namespace outlook::detail {

CommandBarStore::CommandBarStore(StatePtr state, std::string window)
    : state_(std::move(state)), window_(std::move(window)) {}

// Columns come in BarRow's member order, and the integer flags become bools by comparing with 0.
std::vector<BarRow> CommandBarStore::bars() {
    std::vector<BarRow> rows;
    Statement select = state_->db().prepare(
        "SELECT id, name, anchor, type, position, visible, enabled FROM command_bars WHERE window = ? ORDER BY id");
    select.bind(1, window_);
    while (select.step()) {
        rows.push_back({select.integer(0), select.text(1), select.integer(2) != 0, static_cast<int>(select.integer(3)),
                        static_cast<int>(select.integer(4)), select.integer(5) != 0, select.integer(6) != 0});
    }
    return rows;
}

// "parent_id IS ?" rather than "=", so binding null matches top-level controls; in SQL, "= NULL"
// matches no row. Ties in place keep id order.
std::vector<ControlRow> CommandBarStore::controls(std::int64_t barId, std::optional<std::int64_t> parentId) {
    std::vector<ControlRow> rows;
    Statement select = state_->db().prepare(
        "SELECT id, place, anchor, type, control_id, caption, tag, tooltip, on_action, parameter, face_id, style, "
        "begin_group, visible, enabled FROM command_bar_controls WHERE bar_id = ? AND parent_id IS ? ORDER BY place, id");
    select.bind(1, barId);
    if (parentId) select.bind(2, *parentId);
    else select.bindNull(2);
    while (select.step()) {
        ControlRow row;
        row.id = select.integer(0);
        row.barId = barId;
        // parentId is not selected, so the argument is copied into each row.
        row.parentId = parentId;
        row.place = select.integer(1);
        row.anchor = select.integer(2) != 0;
        row.type = static_cast<int>(select.integer(3));
        row.controlId = static_cast<int>(select.integer(4));
        row.caption = select.text(5);
        row.tag = select.text(6);
        row.toolTipText = select.text(7);
        row.onAction = select.text(8);
        row.parameter = select.text(9);
        row.faceId = static_cast<int>(select.integer(10));
        row.style = static_cast<int>(select.integer(11));
        row.beginGroup = select.integer(12) != 0;
        row.visible = select.integer(13) != 0;
        row.enabled = select.integer(14) != 0;
        rows.push_back(std::move(row));
    }
    return rows;
}

// An insert takes the window from the store, not from the row. An update changes only name,
// position, visible and enabled; anchor and type keep their first values.
std::int64_t CommandBarStore::saveBar(const BarRow& row) {
    return state_->write([&]() -> std::int64_t {
        if (row.id == 0) {
            Statement insert = state_->db().prepare(
                "INSERT INTO command_bars(window, name, anchor, type, position, visible, enabled) VALUES (?, ?, ?, ?, ?, ?, ?)");
            insert.bind(1, window_).bind(2, row.name).bind(3, row.anchor ? 1 : 0).bind(4, row.type).bind(5, row.position);
            insert.bind(6, row.visible ? 1 : 0).bind(7, row.enabled ? 1 : 0).run();
            return state_->db().lastInsertId();
        }
        Statement update = state_->db().prepare(
            "UPDATE command_bars SET name = ?, position = ?, visible = ?, enabled = ? WHERE id = ?");
        update.bind(1, row.name).bind(2, row.position).bind(3, row.visible ? 1 : 0).bind(4, row.enabled ? 1 : 0);
        update.bind(5, row.id).run();
        return row.id;
    });
}

std::int64_t CommandBarStore::saveControl(const ControlRow& row) {
    return state_->write([&]() -> std::int64_t {
        // Both statements take the same first eleven parameters in the same order, so one set of
        // binds serves either. The update then binds id as 12. The insert binds bar, parent,
        // anchor, type and control id as 12 to 16, which an update never changes.
        const bool insert = row.id == 0;
        Statement statement = state_->db().prepare(
            insert ? "INSERT INTO command_bar_controls(caption, tag, tooltip, on_action, parameter, face_id, style, "
                     "begin_group, visible, enabled, place, bar_id, parent_id, anchor, type, control_id) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                   : "UPDATE command_bar_controls SET caption = ?, tag = ?, tooltip = ?, on_action = ?, parameter = ?, "
                     "face_id = ?, style = ?, begin_group = ?, visible = ?, enabled = ?, place = ? WHERE id = ?");
        statement.bind(1, row.caption).bind(2, row.tag).bind(3, row.toolTipText).bind(4, row.onAction);
        statement.bind(5, row.parameter).bind(6, row.faceId).bind(7, row.style).bind(8, row.beginGroup ? 1 : 0);
        statement.bind(9, row.visible ? 1 : 0).bind(10, row.enabled ? 1 : 0).bind(11, row.place);
        if (!insert) {
            statement.bind(12, row.id).run();
            return row.id;
        }
        statement.bind(12, row.barId);
        if (row.parentId) statement.bind(13, *row.parentId);
        else statement.bindNull(13);
        statement.bind(14, row.anchor ? 1 : 0).bind(15, row.type).bind(16, row.controlId).run();
        return state_->db().lastInsertId();
    });
}

// Changes place alone; every other column of the control row is left as it is.
void CommandBarStore::setPlace(std::int64_t controlRow, std::int64_t place) {
    state_->write([&] {
        Statement update = state_->db().prepare("UPDATE command_bar_controls SET place = ? WHERE id = ?");
        update.bind(1, place).bind(2, controlRow).run();
    });
}

void CommandBarStore::removeBar(std::int64_t id) {
    state_->write([&] {
        Statement drop = state_->db().prepare("DELETE FROM command_bars WHERE id = ?");
        drop.bind(1, id).run();
    });
}

void CommandBarStore::removeControl(std::int64_t id) {
    state_->write([&] {
        Statement drop = state_->db().prepare("DELETE FROM command_bar_controls WHERE id = ?");
        drop.bind(1, id).run();
    });
}

}  // namespace outlook::detail
