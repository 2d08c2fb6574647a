#pragma once
// The rows of the main window's bars that outlive a session, in tables of their own in the
// profile's store. A built-in bar or pop-up gets an anchor row only to hold kept controls.

#include "platform/outlook/forward.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace outlook::detail {

struct BarRow {
    std::int64_t id = 0;
    std::string name;
    bool anchor = false;
    int type = 0;
    int position = 0;
    bool visible = true;
    bool enabled = true;
};

struct ControlRow {
    std::int64_t id = 0;
    std::int64_t barId = 0;
    std::optional<std::int64_t> parentId;
    std::int64_t place = 0;
    bool anchor = false;
    int type = 1;
    int controlId = 1;
    std::string caption, tag, toolTipText, onAction, parameter;
    int faceId = 0;
    int style = 0;
    bool beginGroup = false, visible = true, enabled = true;
};

class CommandBarStore {
public:
    CommandBarStore(StatePtr state, std::string window);

    std::vector<BarRow> bars();
    // The controls directly on a bar (no parent) or inside the pop-up row given.
    std::vector<ControlRow> controls(std::int64_t barId, std::optional<std::int64_t> parentId);

    // Inserts a row without id, updates one with; gives the id.
    std::int64_t saveBar(const BarRow& row);
    std::int64_t saveControl(const ControlRow& row);
    void setPlace(std::int64_t controlRow, std::int64_t place);
    // Their controls go with them.
    void removeBar(std::int64_t id);
    void removeControl(std::int64_t id);

private:
    StatePtr state_;
    std::string window_;
};

}  // namespace outlook::detail
