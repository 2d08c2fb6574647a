#include "platform/ui/buttons.h"
#include "platform/runtime/text.h"
#include "platform/runtime/convert.h"

#include "platform/ui/control_set.h"
#include "platform/ui/detail/names.h"
#include "platform/ui/errors.h"
#include "platform/ui/form.h"
#include "platform/ui/user_control.h"

namespace ui {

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
    if (runtime::equalsNoCase(name, "Caption")) return caption_;
    if (runtime::equalsNoCase(name, "Default")) return default_;
    if (runtime::equalsNoCase(name, "Cancel")) return cancel_;
    if (runtime::equalsNoCase(name, "Value")) return false;
    return Control::getProperty(name);
}

void CommandButton::setProperty(std::string_view name, const Variant& value) {
    if (runtime::equalsNoCase(name, "Caption")) return setCaption(runtime::toText(value));
    if (runtime::equalsNoCase(name, "Default")) return setDefault(runtime::toBoolean(value));
    if (runtime::equalsNoCase(name, "Cancel")) return setCancel(runtime::toBoolean(value));
    if (runtime::equalsNoCase(name, "Value")) return setValue(runtime::toBoolean(value));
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
    if (runtime::equalsNoCase(name, "Caption")) return caption_;
    if (runtime::equalsNoCase(name, "Value")) return value_;
    return Control::getProperty(name);
}

void CheckBox::setProperty(std::string_view name, const Variant& value) {
    if (runtime::equalsNoCase(name, "Caption")) return setCaption(runtime::toText(value));
    if (runtime::equalsNoCase(name, "Value")) return setValue(static_cast<int>(runtime::toLong(value)));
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
    if (runtime::equalsNoCase(name, "Caption")) return caption_;
    if (runtime::equalsNoCase(name, "Value")) return value_;
    return Control::getProperty(name);
}

void OptionButton::setProperty(std::string_view name, const Variant& value) {
    if (runtime::equalsNoCase(name, "Caption")) return setCaption(runtime::toText(value));
    if (runtime::equalsNoCase(name, "Value")) return setValue(runtime::toBoolean(value));
    Control::setProperty(name, value);
}

}  // namespace ui
