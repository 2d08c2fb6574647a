#pragma once
// A control made of controls (the system's own controls that windows and form pages embed).
// Its children form a set of their own, found by name inside it; in the window's tab order they
// take the user control's place, and the user control sees GotFocus and LostFocus when the focus
// enters it from outside and leaves it.

#include "platform/runtime/event.h"
#include "platform/ui/control.h"
#include "platform/ui/control_set.h"

#include <string>

namespace ui {

class UserControl : public Control, public ControlSet {
public:
    void move(double left, double top, double width, double height) override;   // Resize on a change

    runtime::Event<> onResize;

protected:
    // The type name is the control's class name ("QMName").
    explicit UserControl(std::string typeName);
};

}  // namespace ui
