/*
 * Owns a window's bar list and optional store, and is where bars and controls are made, linked
 * back to it weakly, and mirrored into the store. build lays out the built-in bars; load then
 * merges stored rows, matching anchor rows to built-in bars and pop-ups and creating the rest.
 * Bars and controls report through barChanged, controlChanged, controlsMoved and the removal
 * hooks, which do nothing without a store and write only what kept() accepts. A row id of 0 means
 * not yet stored; rows are created the first time they are needed.
 */
#include "platform/outlook/session/detail/command_bars_context.h"

#include "platform/runtime/text.h"

#include <algorithm>

namespace outlook::detail {

// The bar is not added to bars; build, load and CommandBars::add do that themselves.
CommandBarPtr CommandBarsContext::makeBar(std::string name, BarType type, BarPosition position, bool builtIn,
                                          bool temporary) {
    auto bar = std::make_shared<CommandBar>(CommandBar::Key{}, std::move(name), type, position, builtIn, temporary);
    bar->context_ = weak_from_this();
    return bar;
}

// The insert place is clamped to the end: with three controls, at 7 becomes 3 and appends. A
// pop-up owns its bar strongly while the bar points back weakly, so the two do not keep each other
// alive.
CommandBarControlPtr CommandBarsContext::makeControl(const CommandBarPtr& bar, ControlType type, int id, bool ofLayout,
                                                     bool temporary, std::size_t at) {
    auto control = std::make_shared<CommandBarControl>(CommandBarControl::Key{}, type, id, ofLayout, temporary);
    control->bar_ = bar;
    control->context_ = weak_from_this();
    if (type == ControlType::Popup) {
        control->popupBar_ = makeBar({}, BarType::Popup, BarPosition::Popup, ofLayout, temporary);
        control->popupBar_->popup_ = control;
    }
    at = std::min(at, bar->controls_.size());
    bar->controls_.insert(bar->controls_.begin() + static_cast<std::ptrdiff_t>(at), control);
    return control;
}

void CommandBarsContext::build(const std::vector<builtin::BarLayout>& layouts) {
    for (const auto& layout : layouts) {
        CommandBarPtr bar = makeBar(std::string(layout.name), layout.type, layout.position, true, false);
        fill(bar, layout.controls);
        bars.push_back(bar);
    }
}

void CommandBarsContext::fill(const CommandBarPtr& bar, const std::vector<builtin::ControlLayout>& controls) {
    for (const auto& layout : controls) {
        // Controls are appended in layout order; the tooltip is the caption without '&', e.g.
        // "&File" gives "File".
        auto control = makeControl(bar, layout.type, layout.id, true, false, bar->controls_.size());
        control->state_.caption = layout.caption;
        control->state_.toolTipText = runtime::replaceAll(layout.caption, "&", "");
        control->state_.beginGroup = layout.beginGroup;
        if (control->popupBar_) fill(control->popupBar_, layout.entries);
    }
}

// What earlier sessions kept goes onto the built-in layout: kept bars after the built-in ones,
// kept controls at the places they had, anchors finding the built-in bar or pop-up they stand for.
void CommandBarsContext::load() {
    // An anchor row stands for a built-in bar and is skipped, with its controls, when no built-in
    // bar has that name; other rows become new bars after the built-in ones.
    for (const BarRow& row : store->bars()) {
        CommandBarPtr bar;
        if (row.anchor) {
            auto found = std::find_if(bars.begin(), bars.end(), [&](const CommandBarPtr& b) {
                return b->builtIn_ && runtime::equalsNoCase(b->name_, row.name);
            });
            if (found == bars.end()) continue;
            bar = *found;
        } else {
            bar = makeBar(row.name, static_cast<BarType>(row.type), static_cast<BarPosition>(row.position), false, false);
            bar->visible_ = row.visible;
            bar->enabled_ = row.enabled;
            bars.push_back(bar);
        }
        // Recording the row makes later saves update it instead of adding another.
        bar->row_ = row.id;
        loadControls(bar, row.id, std::nullopt);
    }
}

void CommandBarsContext::loadControls(const CommandBarPtr& bar, std::int64_t barRow, std::optional<std::int64_t> parentRow) {
    for (const ControlRow& row : store->controls(barRow, parentRow)) {
        CommandBarControlPtr control;
        if (row.anchor) {
            auto found = std::find_if(bar->controls_.begin(), bar->controls_.end(), [&](const CommandBarControlPtr& c) {
                // Only a layout pop-up not yet claimed (row_ 0) matches, so two anchor rows with
                // the same id land on two distinct pop-ups in layout order.
                return c->ofLayout_ && c->id_ == row.controlId && c->popupBar_ && c->row_ == 0;
            });
            if (found == bar->controls_.end()) continue;
            control = *found;
        } else {
            // Places are 1-based, 0 or less means the front: place 3 inserts at index 2, and
            // makeControl clamps a place past the end.
            const std::size_t at = row.place < 1 ? 0 : static_cast<std::size_t>(row.place - 1);
            control = makeControl(bar, static_cast<ControlType>(row.type), row.controlId, false, false, at);
            auto& state = control->state_;
            state.caption = row.caption;
            state.tag = row.tag;
            state.toolTipText = row.toolTipText;
            state.onAction = row.onAction;
            state.parameter = row.parameter;
            state.faceId = row.faceId;
            state.style = static_cast<ButtonStyle>(row.style);
            state.beginGroup = row.beginGroup;
            state.visible = row.visible;
            state.enabled = row.enabled;
        }
        control->row_ = row.id;
        // A pop-up's entries are stored under the same top bar row with this pop-up's row as
        // parent.
        if (control->popupBar_) loadControls(control->popupBar_, barRow, row.id);
    }
}

// A pop-up's bar follows its pop-up: under a layout pop-up it always counts, so controls added to
// built-in menus persist; otherwise the pop-up must itself be kept.
bool CommandBarsContext::kept(const CommandBar& bar) const {
    if (!store || bar.deleted_) return false;
    if (auto popup = bar.popup_.lock()) return popup->ofLayout_ || kept(*popup);
    return bar.builtIn_ || !bar.temporary_;
}

// Layout controls are never kept themselves; they are stored only as anchors.
bool CommandBarsContext::kept(const CommandBarControl& control) const {
    if (!store || control.ofLayout_ || control.temporary_ || control.deleted_) return false;
    auto bar = control.bar_.lock();
    return bar && kept(*bar);
}

// Climbs from a pop-up's bar to the bar holding that pop-up until a bar with no pop-up is reached.
CommandBar& CommandBarsContext::rootOf(const CommandBar& bar) const {
    const CommandBar* at = &bar;
    while (auto popup = at->popup_.lock()) at = popup->bar_.lock().get();
    return const_cast<CommandBar&>(*at);
}

// The first save of anything on a bar creates its row, flagged with its builtIn value.
std::int64_t CommandBarsContext::barRowOf(CommandBar& bar) {
    if (bar.row_ == 0) {
        bar.row_ = store->saveBar(BarRow{0, bar.name_, bar.builtIn_, static_cast<int>(bar.type_),
                                         static_cast<int>(bar.position_), bar.visible_, bar.enabled_});
    }
    return bar.row_;
}

std::optional<std::int64_t> CommandBarsContext::parentRowOf(const CommandBar& bar) {
    auto popup = bar.popup_.lock();
    if (!popup) return std::nullopt;
    // A layout pop-up gets an anchor row on demand; a caller's pop-up uses its own row.
    return popup->ofLayout_ ? anchorRowOf(*popup) : popup->row_;
}

// The anchor is written once with the pop-up's current state and reused afterwards.
std::int64_t CommandBarsContext::anchorRowOf(CommandBarControl& popup) {
    if (popup.row_ == 0) {
        ControlRow row = rowOf(popup);
        row.anchor = true;
        popup.row_ = store->saveControl(row);
    }
    return popup.row_;
}

ControlRow CommandBarsContext::rowOf(const CommandBarControl& control) {
    auto bar = control.bar_.lock();
    ControlRow row;
    row.id = control.row_;
    // The row names the top-level bar, so entries at any depth share one bar row and parentId
    // tells their levels apart.
    row.barId = barRowOf(rootOf(*bar));
    row.parentId = parentRowOf(*bar);
    row.place = static_cast<std::int64_t>(control.index());
    row.type = static_cast<int>(control.type_);
    row.controlId = control.id_;
    const auto& state = control.state_;
    row.caption = state.caption;
    row.tag = state.tag;
    row.toolTipText = state.toolTipText;
    row.onAction = state.onAction;
    row.parameter = state.parameter;
    row.faceId = state.faceId;
    row.style = static_cast<int>(state.style);
    row.beginGroup = state.beginGroup;
    row.visible = state.visible;
    row.enabled = state.enabled;
    return row;
}

void CommandBarsContext::barChanged(CommandBar& bar) {
    // Only top-level caller bars are written here; a new one gets its row from barRowOf and is
    // then saved again under that row.
    if (!kept(bar) || bar.builtIn_ || bar.popup_.lock()) return;
    const std::int64_t row = barRowOf(bar);
    store->saveBar(BarRow{row, bar.name_, false, static_cast<int>(bar.type_), static_cast<int>(bar.position_),
                          bar.visible_, bar.enabled_});
}

void CommandBarsContext::controlChanged(CommandBarControl& control) {
    if (!kept(control)) return;
    // The returned id is kept so the next change updates this row.
    control.row_ = store->saveControl(rowOf(control));
}

// The places of kept controls follow the bar as it is now, built-in and temporary ones included,
// so the next session puts each back where it was.
void CommandBarsContext::controlsMoved(const CommandBar& bar) {
    if (!store) return;
    // Each stored control, anchors included, gets i + 1: a kept control third on the bar gets
    // place 3.
    for (std::size_t i = 0; i < bar.controls_.size(); ++i) {
        const auto& control = bar.controls_[i];
        if (control->row_ != 0) store->setPlace(control->row_, static_cast<std::int64_t>(i + 1));
    }
}

void CommandBarsContext::barRemoved(CommandBar& bar) {
    if (store && bar.row_ != 0) store->removeBar(bar.row_);
    bar.row_ = 0;
}

void CommandBarsContext::controlRemoved(CommandBarControl& control) {
    // A layout pop-up's anchor row stays in the store; only the control forgets it.
    if (store && control.row_ != 0 && !control.ofLayout_) store->removeControl(control.row_);
    control.row_ = 0;
}

}  // namespace outlook::detail
