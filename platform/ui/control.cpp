#include "platform/ui/control.h"
#include "platform/runtime/text.h"
#include "platform/runtime/convert.h"

#include "platform/runtime/error.h"
#include "platform/ui/buttons.h"
#include "platform/ui/control_set.h"
#include "platform/ui/detail/names.h"
#include "platform/ui/errors.h"
#include "platform/ui/form.h"
#include "platform/ui/user_control.h"
#include "platform/ui/user_failure.h"

namespace ui {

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
    if (runtime::equalsNoCase(name, "Name")) return name_;
    if (runtime::equalsNoCase(name, "Index")) {
        if (!index_) err::raise(err::NotAnArray);
        return *index_;
    }
    if (runtime::equalsNoCase(name, "Tag")) return tag_;
    if (runtime::equalsNoCase(name, "ToolTipText")) return toolTipText_;
    if (runtime::equalsNoCase(name, "Enabled")) return enabled_;
    if (runtime::equalsNoCase(name, "Visible")) return visible_;
    if (runtime::equalsNoCase(name, "Left")) return left_;
    if (runtime::equalsNoCase(name, "Top")) return top_;
    if (runtime::equalsNoCase(name, "Width")) return width_;
    if (runtime::equalsNoCase(name, "Height")) return height_;
    if (runtime::equalsNoCase(name, "TabIndex")) return tabIndex();
    if (runtime::equalsNoCase(name, "TabStop")) return tabStop_;
    if (runtime::equalsNoCase(name, "FontName")) return font_.name;
    if (runtime::equalsNoCase(name, "FontSize")) return font_.size;
    if (runtime::equalsNoCase(name, "FontBold")) return font_.bold;
    if (runtime::equalsNoCase(name, "ForeColor")) return static_cast<std::int64_t>(foreColor_);
    if (runtime::equalsNoCase(name, "BackColor")) return static_cast<std::int64_t>(backColor_);
    return Object::getProperty(name);
}

void Control::setProperty(std::string_view name, const Variant& value) {
    if (runtime::equalsNoCase(name, "Tag")) return setTag(runtime::toText(value));
    if (runtime::equalsNoCase(name, "ToolTipText")) return setToolTipText(runtime::toText(value));
    if (runtime::equalsNoCase(name, "Enabled")) return setEnabled(runtime::toBoolean(value));
    if (runtime::equalsNoCase(name, "Visible")) return setVisible(runtime::toBoolean(value));
    if (runtime::equalsNoCase(name, "Left")) return setLeft(runtime::toDouble(value));
    if (runtime::equalsNoCase(name, "Top")) return setTop(runtime::toDouble(value));
    if (runtime::equalsNoCase(name, "Width")) return setWidth(runtime::toDouble(value));
    if (runtime::equalsNoCase(name, "Height")) return setHeight(runtime::toDouble(value));
    if (runtime::equalsNoCase(name, "TabIndex")) return setTabIndex(static_cast<int>(runtime::toLong(value)));
    if (runtime::equalsNoCase(name, "TabStop")) return setTabStop(runtime::toBoolean(value));
    Font changed = font_;
    if (runtime::equalsNoCase(name, "FontName")) changed.name = runtime::toText(value);
    else if (runtime::equalsNoCase(name, "FontSize")) changed.size = runtime::toDouble(value);
    else if (runtime::equalsNoCase(name, "FontBold")) changed.bold = runtime::toBoolean(value);
    else if (runtime::equalsNoCase(name, "ForeColor")) return setForeColor(static_cast<Color>(runtime::toLong(value)));
    else if (runtime::equalsNoCase(name, "BackColor")) return setBackColor(static_cast<Color>(runtime::toLong(value)));
    else return Object::setProperty(name, value);
    setFont(changed);
}

Variant Control::invoke(std::string_view method, std::vector<Variant>& args) {
    if (runtime::equalsNoCase(method, "SetFocus") && args.empty()) {
        setFocus();
        return {};
    }
    if ((runtime::equalsNoCase(method, "Refresh") || runtime::equalsNoCase(method, "ZOrder")) && args.size() <= 1) return {};
    return Object::invoke(method, args);
}

}  // namespace ui
