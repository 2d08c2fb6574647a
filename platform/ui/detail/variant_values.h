#pragma once
// The few conversions that late-bound property access needs (a Caption given a number, an
// Enabled given text). Kept private and small: the platform's full conversion rules live elsewhere.

#include "platform/runtime/variant.h"

#include <string>

namespace ui::detail {

std::string textOf(const runtime::Variant& value);   // Null raises 94, a date or object raises 13
long longOf(const runtime::Variant& value);          // rounds half to even; non-numeric text raises 13
double doubleOf(const runtime::Variant& value);
bool boolOf(const runtime::Variant& value);          // "True"/"False" or a number; other text raises 13

}  // namespace ui::detail
