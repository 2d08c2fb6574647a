#pragma once
// The original Format function: a value shown through a date or number pattern.

#include "platform/runtime/locale.h"
#include "platform/runtime/variant.h"

#include <string>
#include <string_view>

namespace runtime {

// Date patterns: d dd ddd dddd, m mm mmm mmmm (minutes right after an hour), yy yyyy, h hh, n nn,
// s ss, AM/PM am/pm A/P (12-hour clock), letters in any case, and the Windows letters of a
// user's settings (M, H, tt, 'quoted'). "/" and ":" print the locale's date and time separators.
// Number patterns: 0 and # digits, "." the locale's decimal separator, "," between digits the
// locale's thousands grouping, ";" sections for negative numbers and zero, rounding half away
// from zero. "quoted text" and \x are literal in both.
// Text that is a number or a date is shown as one; Null gives ""; Empty is 0 or 30 December 1899.
// A value the pattern cannot show gives its text form.
std::string format(const Variant& value, std::string_view pattern, const Locale& locale = currentLocale());

}  // namespace runtime
