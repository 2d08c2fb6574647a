#include "platform/ui/buttons.h"

#include "platform/ui/control_set.h"
#include "platform/ui/detail/names.h"
#include "platform/ui/detail/variant_values.h"
#include "platform/ui/errors.h"
#include "platform/ui/form.h"
#include "platform/ui/user_control.h"

namespace ui {

using detail::sameName;
using runtime::Variant;

namespace {

// The controls sharing a control's set: the window's, or the user control's it belongs to.
std::vector<Control*> siblingsOf(const Control& control) {
    if (UserControl* parent = control.parentUserControl()) return parent->controls();
    if (Form* window = control.form()) return window->controls();
    return {};
}

}  // namespace

CommandButton::CommandButton() : Control("CommandButton") { setBackColor(vbButtonFace); }

void CommandButton::setDefault(bool isDefault) {
    if (isDefault) {
        for (Control* other : siblingsOf(*this)) {
            if (auto* button = dynamic_cast<CommandButton*>(other)) button->default_ = false;
        }
    }
    default_ = isDefault;
}

void CommandButton::setCancel(bool isCancel) {
    if (isCancel) {
        for (Control* other : siblingsOf(*this)) {
            if (auto* button = dynamic_cast<CommandButton*>(other)) button->cancel_ = false;
        }
    }
    cancel_ = isCancel;
}

void CommandButton::setValue(bool value) {
    if (value) onClick.raise();
}

void CommandButton::acceptKey(int keyAscii) {
    if (keyAscii == vbKeyReturn || keyAscii == vbKeySpace) clicked();
}

Variant CommandButton::getProperty(std::string_view name) {
    if (sameName(name, "Caption")) return caption_;
    if (sameName(name, "Default")) return default_;
    if (sameName(name, "Cancel")) return cancel_;
    if (sameName(name, "Value")) return false;
    return Control::getProperty(name);
}

void CommandButton::setProperty(std::string_view name, const Variant& value) {
    if (sameName(name, "Caption")) return setCaption(detail::textOf(value));
    if (sameName(name, "Default")) return setDefault(detail::boolOf(value));
    if (sameName(name, "Cancel")) return setCancel(detail::boolOf(value));
    if (sameName(name, "Value")) return setValue(detail::boolOf(value));
    Control::setProperty(name, value);
}

CheckBox::CheckBox() : Control("CheckBox") { setBackColor(vbButtonFace); }

void CheckBox::setValue(int value) {
    if (value < vbUnchecked || value > vbGrayed) err::raise(err::InvalidPropertyValue);
    if (value == value_) return;
    value_ = value;
    onClick.raise();
}

void CheckBox::clicked() { setValue(value_ == vbUnchecked ? vbChecked : vbUnchecked); }

void CheckBox::acceptKey(int keyAscii) {
    if (keyAscii == vbKeySpace) clicked();
}

Variant CheckBox::getProperty(std::string_view name) {
    if (sameName(name, "Caption")) return caption_;
    if (sameName(name, "Value")) return value_;
    return Control::getProperty(name);
}

void CheckBox::setProperty(std::string_view name, const Variant& value) {
    if (sameName(name, "Caption")) return setCaption(detail::textOf(value));
    if (sameName(name, "Value")) return setValue(static_cast<int>(detail::longOf(value)));
    Control::setProperty(name, value);
}

OptionButton::OptionButton() : Control("OptionButton") { setBackColor(vbButtonFace); }

void OptionButton::setValue(bool value) {
    if (!value || value_) {
        value_ = value;
        return;
    }
    for (Control* other : siblingsOf(*this)) {
        auto* option = dynamic_cast<OptionButton*>(other);
        if (option && option != this && option->container() == container()) option->value_ = false;
    }
    value_ = true;
    onClick.raise();
}

void OptionButton::clicked() { setValue(true); }

Variant OptionButton::getProperty(std::string_view name) {
    if (sameName(name, "Caption")) return caption_;
    if (sameName(name, "Value")) return value_;
    return Control::getProperty(name);
}

void OptionButton::setProperty(std::string_view name, const Variant& value) {
    if (sameName(name, "Caption")) return setCaption(detail::textOf(value));
    if (sameName(name, "Value")) return setValue(detail::boolOf(value));
    Control::setProperty(name, value);
}

}  // namespace ui
