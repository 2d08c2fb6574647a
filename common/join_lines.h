#pragma once
// A value of several lines shown on one grid line: the lines joined by ", ".

#include "platform/runtime/variant.h"

#include <string>

namespace common {

// JoinAddressLines: each line break ends a line (a carriage return before it goes with it), the
// lines are joined by ", ", a break at the end leaves no trailing ", ", and the result is
// trimmed. Null gives empty text.
std::string joinAddressLines(const runtime::Variant& value);

}  // namespace common
