#include "platform/ui/menu.h"
#include "platform/runtime/text.h"
#include "platform/runtime/convert.h"

#include "platform/ui/detail/names.h"

namespace ui {

using runtime::Variant;

Menu::Menu() : Control("Menu") {}

Variant Menu::getProperty(std::string_view name) {
    if (runtime::equalsNoCase(name, "Caption")) return caption_;
    if (runtime::equalsNoCase(name, "Checked")) return checked_;
    return Control::getProperty(name);
}

void Menu::setProperty(std::string_view name, const Variant& value) {
    if (runtime::equalsNoCase(name, "Caption")) return setCaption(runtime::toText(value));
    if (runtime::equalsNoCase(name, "Checked")) return setChecked(runtime::toBoolean(value));
    Control::setProperty(name, value);
}

}  // namespace ui
