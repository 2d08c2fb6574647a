#pragma once
// Dates shown through a date pattern; format.h chooses when a pattern is one.

#include "platform/runtime/format_pattern.h"
#include "platform/runtime/locale.h"
#include "platform/runtime/variant.h"

#include <string>
#include <string_view>
#include <vector>

namespace runtime::detail {

bool isDatePattern(const std::vector<PatternItem>& items);

// Every character that is no date token is shown as it is. Raises 6 for a serial outside the dates.
std::string formatDate(DateValue date, std::string_view pattern, const Locale& locale);

}  // namespace runtime::detail
