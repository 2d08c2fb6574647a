#pragma once
// The identifiers of the built-in controls a caller finds on the bars, and the built-in layouts
// of the main window's and an inspector's bars.

#include "platform/outlook/item_kind.h"
#include "platform/outlook/session/command_bars.h"

#include <string_view>
#include <vector>

namespace outlook::builtin {

// Inspector controls.
inline constexpr int Save = 3;
inline constexpr int Print = 4;
inline constexpr int Close = 106;
inline constexpr int Delete = 478;
inline constexpr int SaveAs = 748;
inline constexpr int ChooseForm = 1665;
inline constexpr int SaveAndClose = 1975;
inline constexpr int Recurrence = 1977;
inline constexpr int SendUpdate = 1983;
inline constexpr int DesignThisForm = 2519;
inline constexpr int Send = 2617;
inline constexpr int PublishForm = 2988;
inline constexpr int ScriptDebugger = 3167;

// Main window controls.
inline constexpr int NewItem = 1837;
inline constexpr int Open = 23;
inline constexpr int ImportExport = 2577;
inline constexpr int Exit = 752;
inline constexpr int OutlookHelp = 984;
inline constexpr int About = 927;
inline constexpr int Reply = 354;
inline constexpr int Find = 1849;

// Pop-ups.
inline constexpr int FileMenu = 30002;
inline constexpr int ToolsMenu = 30007;
inline constexpr int HelpMenu = 30010;
inline constexpr int ActionsMenu = 30131;
inline constexpr int FormsMenu = 30427;

struct ControlLayout {
    int id;
    std::string_view caption;
    ControlType type = ControlType::Button;
    std::vector<ControlLayout> entries = {};  // a pop-up's
    bool beginGroup = false;
};

struct BarLayout {
    std::string_view name;
    BarType type;
    BarPosition position;
    std::vector<ControlLayout> controls;
};

std::vector<BarLayout> mainWindowLayout();
std::vector<BarLayout> inspectorLayout(ItemKind kind);
// The caption of a built-in control by identifier, from either layout; nullptr when unknown.
const ControlLayout* findBuiltIn(int id);

}  // namespace outlook::builtin
