#pragma once
// The --answer options of a command as the person at the terminal takes them.

#include "platform/ui/terminal_user.h"

#include <string>
#include <string_view>
#include <vector>

namespace qm {

// Each answer is TEXT=WHAT (`shape` names it for the error); one that is not is a usage error of
// --answer.
ui::TerminalOptions answeringOptions(const std::vector<std::string>& answers, std::string_view shape);

}  // namespace qm
