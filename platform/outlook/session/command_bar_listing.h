#pragma once
// What a window's bars keep between sessions, as lines for a person to read: each kept bar with
// its controls, and the kept controls that sit on built-in bars and pop-ups, with their caption,
// tag, style and whether they are temporary.

#include "platform/outlook/session/command_bars.h"

#include <string>
#include <vector>

namespace outlook {

// Empty when the window has no bar or control of its own.
std::vector<std::string> keptCommandBarLines(const CommandBars& bars);

}  // namespace outlook
