#pragma once
// Stored text as a person's terminal shows it. Subjects, names and values come from mail and
// files anyone may write, so a control character (C0, DEL, C1) or a byte that is no UTF-8 is
// written as a visible escape, \t \n \r or \x1b, \u009b: it can neither steer the terminal nor
// split a line or a tab-separated field. Printable text, any script, is kept as it is.

#include <string>
#include <string_view>

namespace qm {

std::string printable(std::string_view text);

}  // namespace qm
