/*
 * Gives each toolkit error number its fixed text and raises the pair through the runtime.
 */
#include "platform/ui/errors.h"

namespace ui::err {

void raise(int number) {
    const char* text = nullptr;
    // The cases are the runtime error constants that errors.h brings into this namespace.
    switch (number) {
    case ControlArrayElementMissing: text = "Control array element doesn't exist"; break;
    case NotAnArray: text = "Object not an array"; break;
    case AlreadyLoaded: text = "Object already loaded"; break;
    case CannotUnloadDesignControl: text = "Can't unload controls created at design time"; break;
    case InvalidPropertyValue: text = "Invalid property value"; break;
    case InvalidArrayIndex: text = "Invalid property array index"; break;
    case ReadOnlyProperty: text = "'Text' property is read-only"; break;
    case AlreadyShownModally: text = "Form already displayed; can't show modally"; break;
    case ControlNotFound: text = "Control not found"; break;
    case InvalidRow: text = "Invalid Row value"; break;
    case InvalidCol: text = "Invalid Col value"; break;
    case CannotRemoveLastRow: text = "Cannot remove last non-fixed row"; break;
    case DialogCancelled: text = "Cancel was selected."; break;
    default: break;
    }
    // A number the switch does not know is still raised, with empty text.
    runtime::raise(number, text ? text : std::string{});
}

}  // namespace ui::err
