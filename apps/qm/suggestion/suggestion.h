#pragma once
// The name a person most likely meant when they typed one that does not exist.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// The known name closest to `typed`, ignoring case, when it is close enough to be a slip of the
// keyboard (a letter left out, added, changed or two swapped, about one in three letters at most).
std::optional<std::string> closestName(std::string_view typed, const std::vector<std::string>& known);

// "; did you mean NAME?" for the closest name, else nothing: the end of a refusal's line.
std::string didYouMean(std::string_view typed, const std::vector<std::string>& known);

}  // namespace qm
