#pragma once
// The run-time errors the window toolkit raises, with the texts it gave them. Their numbers live
// with every other run-time number in platform/runtime/error.h.

#include "platform/runtime/error.h"

namespace ui::err {

using namespace runtime::err;

// Raises one of the toolkit's numbers with the toolkit's text.
[[noreturn]] void raise(int number);

}  // namespace ui::err
