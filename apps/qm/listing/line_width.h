#pragma once
// How wide the lines for a person may be: the terminal's width when standard output is one,
// else COLUMNS when it holds a number, else no limit (0), so that a listing piped into a file
// or a search keeps every character.

#include <cstddef>

namespace qm {

std::size_t lineWidth();

}  // namespace qm
