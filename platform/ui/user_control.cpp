/*
 * Builds a control that is also a control set, passing itself to the set, and raises Resize only
 * when a move changes the width or height.
 */
#include "platform/ui/user_control.h"

namespace ui {

UserControl::UserControl(std::string typeName) : Control(std::move(typeName)), ControlSet(nullptr, this) {}

void UserControl::move(double left, double top, double width, double height) {
    // Compared before the move, since width() and height() report the new size afterwards.
    bool resized = width != this->width() || height != this->height();
    Control::move(left, top, width, height);
    if (resized) onResize.raise();
}

}  // namespace ui
