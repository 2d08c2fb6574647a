#pragma once
// Dates read from text the way the original platform read them; convert.h builds on it.

#include "platform/runtime/locale.h"
#include "platform/runtime/variant.h"

#include <optional>
#include <string_view>

namespace runtime::detail {

// A date, a date and time, or a time alone (on 30 December 1899); none when the text is no date.
std::optional<DateValue> parseDate(std::string_view text, const Locale& locale);

// English month and weekday names, as the date formats print them and texts may give them.
std::string_view monthName(int month, bool abbreviated);
std::string_view weekdayName(int weekday, bool abbreviated);  // Sunday = 1

}  // namespace runtime::detail
