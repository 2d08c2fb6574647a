#pragma once
// What a search looks for, and the operators the search window offers, as callers set them.

#include <array>

namespace searchdlg {

enum eQMType { Account = 0, Contact = 1 };

enum eQMSearchOper { QMGreater = 0, QMLess = 1, QMEqual = 2, QMLike = 3, QMContains = 4 };

// The operators as the window lists them, by eQMSearchOper.
inline constexpr std::array<const char*, 5> OperatorTexts = {"Greater", "Less", "Equal", "Like", "Contains"};

}  // namespace searchdlg
