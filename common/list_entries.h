#pragma once
// The entries of the drop-down lists of master data and opportunities: the text padded with
// spaces to 100 characters, then the code. And the key rule of the boxes that take an amount.

#include <string>

namespace common {

inline constexpr std::size_t EntryTextWidth = 100;

// "text" padded to 100 characters followed by "code"; a longer text is cut to 100.
std::string listEntry(const std::string& text, const std::string& code);
// The text of an entry: its first 100 characters, trimmed.
std::string entryText(const std::string& entry);
// The code of an entry: the characters from position 101 on, trimmed.
std::string entryCode(const std::string& entry);

// Whether an amount box holding `text` takes the typed key: a digit, a backspace, or a point
// while the text holds none yet.
bool amountKeyAccepted(const std::string& text, int key);

// A number as the amount boxes show it, "#,#0.00".
std::string amountText(double value);

}  // namespace common
