#include "platform/ui/menu.h"

#include "platform/ui/detail/names.h"
#include "platform/ui/detail/variant_values.h"

namespace ui {

using detail::sameName;
using runtime::Variant;

Menu::Menu() : Control("Menu") {}

Variant Menu::getProperty(std::string_view name) {
    if (sameName(name, "Caption")) return caption_;
    if (sameName(name, "Checked")) return checked_;
    return Control::getProperty(name);
}

void Menu::setProperty(std::string_view name, const Variant& value) {
    if (sameName(name, "Caption")) return setCaption(detail::textOf(value));
    if (sameName(name, "Checked")) return setChecked(detail::boolOf(value));
    Control::setProperty(name, value);
}

}  // namespace ui
