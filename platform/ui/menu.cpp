/*
 * Registers a menu entry's Caption and Checked properties for scripts on top of Control's members,
 * in one table that is built on first use and shared by every menu.
 */
#include "platform/ui/menu.h"

#include "platform/runtime/members.h"
#include "platform/ui/detail/names.h"

namespace ui {

using runtime::Variant;

Menu::Menu() : Control("Menu") {}

const runtime::MemberTable& Menu::memberTable() const {
    static const runtime::MemberTable table = runtime::Members<Menu>(Control::memberTable())
                                                  .property("Caption", &Menu::caption, &Menu::setCaption)
                                                  .property("Checked", &Menu::checked, &Menu::setChecked);
    return table;
}

}  // namespace ui
