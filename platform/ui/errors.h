#pragma once
// Run-time error numbers that only the window toolkit raises, with the texts it gave them.

#include "platform/runtime/error.h"

namespace ui::err {

inline constexpr int ControlArrayElementMissing = 340;  // "Control array element doesn't exist"
inline constexpr int NotAnArray = 343;                  // "Object not an array"
inline constexpr int AlreadyLoaded = 360;               // "Object already loaded"
inline constexpr int CannotUnloadDesignControl = 362;   // "Can't unload controls created at design time"
inline constexpr int InvalidPropertyValue = 380;
inline constexpr int InvalidArrayIndex = 381;           // "Invalid property array index"
inline constexpr int ReadOnlyProperty = 383;            // "'Text' property is read-only"
inline constexpr int AlreadyShownModally = 400;         // "Form already displayed; can't show modally"
inline constexpr int ControlNotFound = 730;
inline constexpr int InvalidRow = 30009;                // the grid's own numbers
inline constexpr int InvalidCol = 30010;
inline constexpr int CannotRemoveLastRow = 30015;
inline constexpr int DialogCancelled = 32755;           // "Cancel was selected."

// Raises one of the numbers above with the toolkit's text.
[[noreturn]] void raise(int number);

}  // namespace ui::err
