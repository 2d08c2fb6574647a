#pragma once
// File and folder names compare as the original file system compared them: without regard to case.

#include <string_view>

namespace win {

bool sameName(std::string_view a, std::string_view b);

}  // namespace win
