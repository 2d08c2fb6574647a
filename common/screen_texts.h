#pragma once
// The screen texts of the components' windows: one string table, and the localising of a window
// whose controls carry string numbers in their tags, captions and tool tips.

#include <optional>
#include <string>

namespace ui {
class Form;
}

namespace common {

inline constexpr int FontNameText = 34;
inline constexpr int FontSizeText = 35;

// The text of a string number; none for a number the table does not hold.
std::optional<std::string> screenText(int number);

// Replaces the window's caption, font and control texts with those of the string table, by each
// control's type name (Label, Menu, TabStrip, Toolbar, ListView, any other). Every step that
// fails (a tag that is no number, a control without that property) is passed over.
void localiseWindow(ui::Form& form);

}  // namespace common
