#include "platform/ui/control.h"

#include "platform/runtime/error.h"
#include "platform/ui/buttons.h"
#include "platform/ui/control_set.h"
#include "platform/ui/detail/names.h"
#include "platform/ui/detail/variant_values.h"
#include "platform/ui/errors.h"
#include "platform/ui/form.h"
#include "platform/ui/user_control.h"
#include "platform/ui/user_failure.h"

namespace ui {

using detail::sameName;
using runtime::Variant;

Control::Control(std::string typeName) : typeName_(std::move(typeName)) {}

Control::~Control() = default;

Form* Control::form() const { return owner_ ? owner_->hostForm() : nullptr; }

UserControl* Control::parentUserControl() const { return owner_ ? owner_->owner() : nullptr; }

void Control::setContainer(Control* container) {
    if (container) {
        bool sameSet = container->owner_ == owner_ && owner_ != nullptr;
        bool cycle = false;
        for (Control* c = container; c; c = c->container_) cycle = cycle || c == this;
        if (!sameSet || !container->isContainer() || cycle) runtime::raise(runtime::err::InvalidCall);
    }
    container_ = container;
}

bool Control::isShownToUser() const {
    if (!visible_) return false;
    if (container_ && !container_->isShownToUser()) return false;
    UserControl* parent = parentUserControl();
    return !parent || parent->isShownToUser();
}

bool Control::isEnabledForUser() const {
    if (!enabled_) return false;
    if (container_ && !container_->isEnabledForUser()) return false;
    if (UserControl* parent = parentUserControl()) return parent->isEnabledForUser();
    const Form* window = form();
    return !window || window->enabled();
}

void Control::move(double left, double top, double width, double height) {
    if (width < 0 || height < 0) err::raise(err::InvalidPropertyValue);
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

int Control::tabIndex() const { return owner_ ? owner_->tabIndexOf(*this) : 0; }

void Control::setTabIndex(int index) {
    if (index < 0) err::raise(err::InvalidPropertyValue);
    if (owner_) owner_->moveInTabOrder(*this, index);
}

bool Control::canReceiveFocus() const {
    return takesFocus() && form() != nullptr && isShownToUser() && isEnabledForUser();
}

void Control::setFocus() {
    if (!canReceiveFocus()) runtime::raise(runtime::err::InvalidCall);
    form()->moveFocus(this);
}

bool Control::hasFocus() const { return form() && form()->activeControl() == this; }

void Control::requireUsable(std::string_view action) const {
    std::string who = "'" + name_ + (index_ ? "(" + std::to_string(*index_) + ")" : "") + "'";
    if (!isShownToUser()) throw UserFailure("cannot " + std::string(action) + " " + who + ": it is not visible");
    if (!isEnabledForUser()) throw UserFailure("cannot " + std::string(action) + " " + who + ": it is disabled");
}

void Control::focusForUser() {
    if (canReceiveFocus() && !hasFocus()) form()->moveFocus(this);
}

void Control::click() {
    requireUsable("click");
    focusForUser();
    clicked();
}

void Control::pressKey(int keyAscii) {
    requireUsable("press a key in");
    Form* window = form();
    if (window && keyAscii == vbKeyTab) {
        focusForUser();
        window->pressTab();
        return;
    }
    // Enter and Escape belong to the window's default and cancel buttons, unless the focus is on
    // a button (which takes them itself) or on a control that handles them.
    if (window && (keyAscii == vbKeyReturn || keyAscii == vbKeyEscape) && !dynamic_cast<CommandButton*>(this) &&
        !wantsKey(keyAscii)) {
        CommandButton* button = keyAscii == vbKeyReturn ? window->defaultButton() : window->cancelButton();
        if (button && button->isShownToUser() && button->isEnabledForUser()) {
            static_cast<Control*>(button)->clicked();
            return;
        }
    }
    focusForUser();
    bool letter = (keyAscii >= 'a' && keyAscii <= 'z') || (keyAscii >= 'A' && keyAscii <= 'Z');
    int keyCode = letter ? (keyAscii & ~0x20) : keyAscii;
    int shift = (keyAscii >= 'A' && keyAscii <= 'Z') ? 1 : 0;
    onKeyDown.raise(keyCode, shift);
    int key = keyAscii;
    onKeyPress.raise(key);
    if (key != 0) acceptKey(key);
}

Variant Control::getProperty(std::string_view name) {
    if (sameName(name, "Name")) return name_;
    if (sameName(name, "Index")) {
        if (!index_) err::raise(err::NotAnArray);
        return *index_;
    }
    if (sameName(name, "Tag")) return tag_;
    if (sameName(name, "ToolTipText")) return toolTipText_;
    if (sameName(name, "Enabled")) return enabled_;
    if (sameName(name, "Visible")) return visible_;
    if (sameName(name, "Left")) return left_;
    if (sameName(name, "Top")) return top_;
    if (sameName(name, "Width")) return width_;
    if (sameName(name, "Height")) return height_;
    if (sameName(name, "TabIndex")) return tabIndex();
    if (sameName(name, "TabStop")) return tabStop_;
    if (sameName(name, "FontName")) return font_.name;
    if (sameName(name, "FontSize")) return font_.size;
    if (sameName(name, "FontBold")) return font_.bold;
    if (sameName(name, "ForeColor")) return static_cast<std::int64_t>(foreColor_);
    if (sameName(name, "BackColor")) return static_cast<std::int64_t>(backColor_);
    return Object::getProperty(name);
}

void Control::setProperty(std::string_view name, const Variant& value) {
    if (sameName(name, "Tag")) return setTag(detail::textOf(value));
    if (sameName(name, "ToolTipText")) return setToolTipText(detail::textOf(value));
    if (sameName(name, "Enabled")) return setEnabled(detail::boolOf(value));
    if (sameName(name, "Visible")) return setVisible(detail::boolOf(value));
    if (sameName(name, "Left")) return setLeft(detail::doubleOf(value));
    if (sameName(name, "Top")) return setTop(detail::doubleOf(value));
    if (sameName(name, "Width")) return setWidth(detail::doubleOf(value));
    if (sameName(name, "Height")) return setHeight(detail::doubleOf(value));
    if (sameName(name, "TabIndex")) return setTabIndex(static_cast<int>(detail::longOf(value)));
    if (sameName(name, "TabStop")) return setTabStop(detail::boolOf(value));
    Font changed = font_;
    if (sameName(name, "FontName")) changed.name = detail::textOf(value);
    else if (sameName(name, "FontSize")) changed.size = detail::doubleOf(value);
    else if (sameName(name, "FontBold")) changed.bold = detail::boolOf(value);
    else if (sameName(name, "ForeColor")) return setForeColor(static_cast<Color>(detail::longOf(value)));
    else if (sameName(name, "BackColor")) return setBackColor(static_cast<Color>(detail::longOf(value)));
    else return Object::setProperty(name, value);
    setFont(changed);
}

Variant Control::invoke(std::string_view method, std::vector<Variant>& args) {
    if (sameName(method, "SetFocus") && args.empty()) {
        setFocus();
        return {};
    }
    if ((sameName(method, "Refresh") || sameName(method, "ZOrder")) && args.size() <= 1) return {};
    return Object::invoke(method, args);
}

}  // namespace ui
