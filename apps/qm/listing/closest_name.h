#pragma once
// A name the user nearly typed: the answer to "did you mean ...?".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// The candidate nearest the text without regard to case, when it is a slip of the hand away: one
// character added, dropped or changed in a text of up to four characters, two in a longer one.
// Of candidates equally near, the first.
std::optional<std::string> closestName(std::string_view text, const std::vector<std::string>& candidates);

}  // namespace qm
