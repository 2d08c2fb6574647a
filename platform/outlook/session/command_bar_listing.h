#pragma once
// A window's bars for a person to read: what they keep between sessions (each kept bar with its
// controls, and the kept controls that sit on built-in bars and pop-ups, with their caption, tag,
// style and whether they are temporary), and the buttons the window shows now.

#include "platform/outlook/session/command_bars.h"

#include <string>
#include <vector>

namespace outlook {

// Empty when the window has no bar or control of its own.
std::vector<std::string> keptCommandBarLines(const CommandBars& bars);

// A button or menu entry as the person at the window finds it.
struct ShownButton {
    std::string caption;  // without the '&' of the access key
    std::string bar;      // "Standard", or "Menu Bar > File" for an entry of the File menu
    bool enabled;         // false when it, its bar or a menu holding it is disabled

    bool operator==(const ShownButton&) const = default;
};

// Every button and menu entry shown, bar by bar in their order, each menu's entries in its place;
// what is hidden, itself or by its bar or menu, is left out.
std::vector<ShownButton> shownButtons(const CommandBars& bars);

}  // namespace outlook
