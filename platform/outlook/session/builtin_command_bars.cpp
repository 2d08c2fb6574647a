/*
 * Builds, as plain data, the bar layouts a window starts with: the main window's menu bar and
 * Standard toolbar, and an inspector's, which depend on the item kind. A layout is a list of bars,
 * each bar a list of control layouts, and a pop-up holds its entries as nested control layouts.
 * findBuiltIn searches these same layouts depth first, so a control added later by identifier can
 * take the caption, type and entries it has here.
 */
#include "platform/outlook/session/builtin_controls.h"

namespace outlook::builtin {

namespace {

using T = ControlType;

// A pop-up's entries become the controls of its own bar; its beginGroup stays false.
ControlLayout popup(int id, std::string_view caption, std::vector<ControlLayout> entries) {
    return ControlLayout{id, caption, T::Popup, std::move(entries)};
}

}  // namespace

std::vector<BarLayout> mainWindowLayout() {
    return {
        {"Menu Bar", BarType::MenuBar, BarPosition::MenuBar,
         {popup(FileMenu, "&File",
                {{NewItem, "&New"},
                 {Open, "&Open"},
                 {SaveAs, "Save &As..."},
                 {ImportExport, "&Import and Export...", T::Button, {}, true},
                 {Print, "&Print...", T::Button, {}, true},
                 {Exit, "E&xit", T::Button, {}, true}}),
          popup(ToolsMenu, "&Tools", {{Find, "&Find"}}),
          popup(HelpMenu, "&Help", {{OutlookHelp, "Microsoft Outlook &Help"}, {About, "&About Microsoft Outlook", T::Button, {}, true}})}},
        {"Standard", BarType::Normal, BarPosition::Top,
         {{NewItem, "&New"}, {Print, "&Print"}, {Delete, "&Delete"}, {Reply, "&Reply", T::Button, {}, true}, {Find, "&Find"}}},
    };
}

// File and Tools menus and the Save and Close button are common to every kind; the kind only adds
// to them.
std::vector<BarLayout> inspectorLayout(ItemKind kind) {
    std::vector<ControlLayout> menus{
        popup(FileMenu, "&File",
              {{Save, "&Save"},
               {SaveAs, "Save &As..."},
               {Delete, "&Delete", T::Button, {}, true},
               {Print, "&Print..."},
               {Close, "&Close", T::Button, {}, true}}),
        popup(ToolsMenu, "&Tools",
              {popup(FormsMenu, "F&orms",
                     {{ChooseForm, "&Choose Form..."}, {DesignThisForm, "Design This Form"}, {PublishForm, "&Publish Form..."}}),
               {ScriptDebugger, "Script &Debugger"}}),
    };
    // Only appointments get the Actions menu, placed after Tools.
    if (kind == ItemKind::Appointment) {
        menus.push_back(popup(ActionsMenu, "&Actions", {{Recurrence, "Recurrence..."}, {SendUpdate, "Send Update"}}));
    }
    std::vector<ControlLayout> standard;
    // Send leads the Standard bar for mail and meeting requests; every other kind's Standard bar
    // holds Save and Close alone.
    if (kind == ItemKind::Mail || kind == ItemKind::MeetingRequest) standard.push_back({Send, "&Send"});
    standard.push_back({SaveAndClose, "&Save and Close"});
    return {
        {"Menu Bar", BarType::MenuBar, BarPosition::MenuBar, std::move(menus)},
        {"Standard", BarType::Normal, BarPosition::Top, std::move(standard)},
    };
}

namespace {

// Depth first: a control's own id is checked before its entries, so the first match in list order
// wins.
const ControlLayout* findIn(const std::vector<ControlLayout>& controls, int id) {
    for (const auto& control : controls) {
        if (control.id == id) return &control;
        if (const ControlLayout* inside = findIn(control.entries, id)) return inside;
    }
    return nullptr;
}

}  // namespace

// The static layouts are built on the first call, and the returned pointer points into them, so it
// stays valid for the rest of the program. They are searched main window first: Print gives the
// main File menu's "&Print..." with beginGroup set, not the Standard bar's "&Print" or the
// inspector's entry.
const ControlLayout* findBuiltIn(int id) {
    // Every kind's layout, made once: the appointment's and the mail's hold all the inspector's controls.
    static const std::vector<std::vector<BarLayout>> layouts{mainWindowLayout(), inspectorLayout(ItemKind::Appointment),
                                                            inspectorLayout(ItemKind::Mail)};
    for (const auto& layout : layouts) {
        for (const auto& bar : layout) {
            if (const ControlLayout* found = findIn(bar.controls, id)) return found;
        }
    }
    return nullptr;
}

}  // namespace outlook::builtin
