#pragma once
// The "did you mean" of a refusal: the known name a mistyped one is closest to.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// The name fewest edits away from the given one (letters compared without regard to case), when
// it is close enough to be the one meant: at most two edits, or a third of its length.
std::optional<std::string> closestName(std::string_view given, const std::vector<std::string>& known);

}  // namespace qm
