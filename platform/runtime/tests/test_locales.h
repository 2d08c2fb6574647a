#pragma once
// The user settings the conversion and format tables run under.

#include "testkit/error_of.h"
#include "platform/runtime/locale.h"

#include <array>
#include <string>

namespace runtime::testing {

inline Locale dayFirst() { return Locale{"dd/mm/yyyy", "HH:MM", "/", ":", ".", ","}; }
inline Locale monthFirst() { return Locale{"mm/dd/yyyy", "HH:MM", "/", ":", ".", ","}; }
inline Locale otherSeparators() { return Locale{"dd.mm.yyyy", "HH:MM", ".", ":", ",", "."}; }

// The three in the order the tables give their expectations.
inline std::array<Locale, 3> tableLocales() { return {dayFirst(), monthFirst(), otherSeparators()}; }
inline const std::array<std::string, 3> LocaleNames = {"day first", "month first", "other separators"};

using testkit::errorOf;

}  // namespace runtime::testing
