#pragma once
// The message routine through which the foundation reports a problem: a message box with the
// information icon, the OK button and the product title as caption, and the mouse pointer back to
// the default arrow afterwards. A few components show the same texts in a plain OK box instead.

#include "platform/runtime/variant.h"

#include <string>
#include <string_view>

namespace common {

// Any value: text as it is, Null and Empty as empty text, others as their text form.
void reportMessage(const runtime::Variant& message, std::string_view productTitle);

// A plain box with the OK button and the desktop's own title.
void reportInPlainBox(const runtime::Variant& message);

}  // namespace common
