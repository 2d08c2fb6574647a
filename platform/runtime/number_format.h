#pragma once
// Numbers shown through a number pattern; format.h chooses when a pattern is one.

#include "platform/runtime/format_pattern.h"
#include "platform/runtime/locale.h"

#include <string>
#include <vector>

namespace runtime::detail {

bool isNumberPattern(const std::vector<PatternItem>& items);

std::string formatNumber(double value, const std::vector<PatternItem>& items, const Locale& locale);

}  // namespace runtime::detail
