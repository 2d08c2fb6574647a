#pragma once
// Fixed-width text for lists of columns.

#include "platform/runtime/variant.h"

#include <cstdint>
#include <string>

namespace common {

// Null gives `width` blanks. Otherwise the trimmed value padded with blanks on the right when it
// is shorter than `width`, else the first `width` characters of the value as given (untrimmed).
// A negative width raises 5.
std::string fitToWidth(const runtime::Variant& value, std::int16_t width);

}  // namespace common
