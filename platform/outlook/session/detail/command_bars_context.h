#pragma once
// What the bars of one window share: the bars themselves, the actions of the built-in controls
// and, for the main window, the store that keeps what is not temporary.

#include "platform/outlook/session/builtin_controls.h"
#include "platform/outlook/session/command_bars.h"
#include "platform/outlook/session/detail/command_bar_store.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace outlook::detail {

struct CommandBarsContext : std::enable_shared_from_this<CommandBarsContext> {
    std::vector<CommandBarPtr> bars;
    std::map<int, std::function<void()>> builtInActions;
    std::unique_ptr<CommandBarStore> store;  // none for an inspector's bars
    int unnamedBars = 0;

    // Making bars and controls.
    CommandBarPtr makeBar(std::string name, BarType type, BarPosition position, bool builtIn, bool temporary);
    CommandBarControlPtr makeControl(const CommandBarPtr& bar, ControlType type, int id, bool builtIn, bool temporary,
                                     std::size_t at);
    void build(const std::vector<builtin::BarLayout>& layouts);
    void fill(const CommandBarPtr& bar, const std::vector<builtin::ControlLayout>& controls);

    // Keeping what outlives the session.
    void load();
    void loadControls(const CommandBarPtr& bar, std::int64_t barRow, std::optional<std::int64_t> parentRow);
    bool kept(const CommandBar& bar) const;
    bool kept(const CommandBarControl& control) const;
    void barChanged(CommandBar& bar);
    void controlChanged(CommandBarControl& control);
    void controlsMoved(const CommandBar& bar);
    void barRemoved(CommandBar& bar);
    void controlRemoved(CommandBarControl& control);

private:
    std::int64_t barRowOf(CommandBar& bar);
    std::optional<std::int64_t> parentRowOf(const CommandBar& bar);
    std::int64_t anchorRowOf(CommandBarControl& popup);
    CommandBar& rootOf(const CommandBar& bar) const;
    ControlRow rowOf(const CommandBarControl& control);
};

}  // namespace outlook::detail
