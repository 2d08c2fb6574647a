/*
 * Turns a window's command bars into text lines and button records for a person to read.
 * keptCommandBarLines walks every bar. On a built-in bar it lists only the kept controls, under
 * the caption of each pop-up leading to them; for a bar the window keeps, it lists a header and
 * all of that bar's controls. shownButtons walks only what is visible, flattening pop-ups into
 * their entries and naming each entry's bar by its path through the pop-ups.
 */
#include "platform/outlook/session/command_bar_listing.h"

#include <sstream>

namespace outlook {

namespace {

// A value outside the enum prints as "style " followed by its number; positionName does the same.
std::string styleName(ButtonStyle style) {
    switch (style) {
    case ButtonStyle::Automatic: return "automatic";
    case ButtonStyle::Icon: return "icon";
    case ButtonStyle::Caption: return "caption";
    case ButtonStyle::IconAndCaption: return "icon and caption";
    }
    return "style " + std::to_string(static_cast<int>(style));
}

std::string positionName(BarPosition position) {
    switch (position) {
    case BarPosition::Left: return "left";
    case BarPosition::Top: return "top";
    case BarPosition::Right: return "right";
    case BarPosition::Bottom: return "bottom";
    case BarPosition::Floating: return "floating";
    case BarPosition::Popup: return "pop-up";
    case BarPosition::MenuBar: return "menu bar";
    }
    return "position " + std::to_string(static_cast<int>(position));
}

// The caption keeps its ampersand. Example: a hidden custom button at index 2 tagged x reads "2.
// &Go  tag: x  style: icon  hidden  temporary: yes".
std::string describe(const CommandBarControl& control) {
    std::ostringstream line;
    line << control.index() << ". " << control.caption();
    if (!control.tag().empty()) line << "  tag: " << control.tag();
    if (control.type() == ControlType::Popup) line << "  pop-up";
    else line << "  style: " << styleName(control.style());
    if (control.builtIn()) line << "  built-in " << control.id();
    if (!control.visible()) line << "  hidden";
    if (!control.enabled()) line << "  disabled";
    line << "  temporary: " << (control.temporary() ? "yes" : "no");
    return line.str();
}

// Every control of a kept bar; of a built-in bar only those kept, under the pop-ups holding them.
std::vector<std::string> controlLines(const CommandBarPtr& bar, bool all, const std::string& indent) {
    std::vector<std::string> lines;
    for (const auto& control : bar->controls()->list()) {
        const bool shown = all || control->kept();
        if (shown) lines.push_back(indent + describe(*control));
        if (control->type() != ControlType::Popup) continue;
        const auto inner = controlLines(control->commandBar(), shown, indent + "   ");
        if (!shown && !inner.empty()) lines.push_back(indent + control->plainCaption() + ":");
        lines.insert(lines.end(), inner.begin(), inner.end());
    }
    return lines;
}

// The Forms pop-up's bar inside File gives "Menu Bar > File > Forms".
std::string barPath(const CommandBarPtr& bar) {
    const auto popup = bar->popup();
    if (!popup) return bar->name();
    return barPath(popup->parent()) + " > " + popup->plainCaption();
}

// Walks upward: the control, each bar holding it and each pop-up holding those bars must be
// enabled. The walk stops at a top-level bar.
bool usable(const CommandBarControl& control) {
    if (!control.enabled()) return false;
    for (auto bar = control.parent(); bar;) {
        if (!bar->enabled()) return false;
        const auto popup = bar->popup();
        if (!popup) break;
        if (!popup->enabled()) return false;
        bar = popup->parent();
    }
    return true;
}

// A hidden pop-up hides its whole subtree, since its entries are never visited. Pop-ups themselves
// are not recorded, only the entries they hold.
void collectShown(const CommandBarPtr& bar, std::vector<ShownButton>& shown) {
    for (const auto& control : bar->controls()->list()) {
        if (!control->shownToUser()) continue;
        if (control->type() == ControlType::Popup) collectShown(control->commandBar(), shown);
        else shown.push_back({.caption = control->plainCaption(), .bar = barPath(bar), .enabled = usable(*control)});
    }
}

}  // namespace

std::vector<ShownButton> shownButtons(const CommandBars& bars) {
    std::vector<ShownButton> shown;
    for (const auto& bar : bars.list()) collectShown(bar, shown);
    return shown;
}

// A built-in bar with nothing kept is left out. A kept bar of the window's own is listed even when
// empty, with "no controls", and a bar that is not kept is skipped.
std::vector<std::string> keptCommandBarLines(const CommandBars& bars) {
    std::vector<std::string> result;
    for (const auto& bar : bars.list()) {
        if (bar->builtIn()) {
            const auto lines = controlLines(bar, false, "   ");
            if (lines.empty()) continue;
            result.push_back(bar->name() + " (built in)");
            result.insert(result.end(), lines.begin(), lines.end());
            continue;
        }
        if (!bar->kept()) continue;
        result.push_back(bar->name() + " (" + (bar->type() == BarType::MenuBar ? "menu bar" : "toolbar") + ", " +
                         positionName(bar->position()) + (bar->visible() ? "" : ", hidden") +
                         ", temporary: " + (bar->temporary() ? "yes" : "no") + ")");
        const auto lines = controlLines(bar, true, "   ");
        if (lines.empty()) result.push_back("   no controls");
        result.insert(result.end(), lines.begin(), lines.end());
    }
    return result;
}

}  // namespace outlook
