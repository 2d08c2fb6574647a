/*
 * Implements the behaviour common to every control. Placement questions such as the window, the
 * user control, the tab order and the focus are answered through the owning ControlSet and its
 * window. Visibility and enablement are resolved by walking up through containers and parent user
 * controls. User actions first check that the control is usable, then move the focus, then act.
 * Key presses are routed in order: Tab, then the window's default or cancel button, then KeyDown,
 * KeyPress and the control's own handling.
 */
#include "platform/ui/control.h"

#include "platform/runtime/error.h"
#include "platform/runtime/members.h"
#include "platform/ui/buttons.h"
#include "platform/ui/control_set.h"
#include "platform/ui/detail/font_members.h"
#include "platform/ui/detail/names.h"
#include "platform/ui/errors.h"
#include "platform/ui/form.h"
#include "platform/ui/user_control.h"
#include "platform/ui/user_failure.h"

namespace ui {

using runtime::Variant;

Control::Control(std::string typeName) : typeName_(std::move(typeName)) {}

Control::~Control() = default;

// A control not yet placed in a set, or whose set is gone, has no window.
Form* Control::form() const { return owner_ ? owner_->hostForm() : nullptr; }

UserControl* Control::parentUserControl() const { return owner_ ? owner_->owner() : nullptr; }

void Control::setContainer(Control* container) {
    if (container) {
        // Both controls must share the same non-null set, so a control not yet placed cannot take
        // a container.
        bool sameSet = container->owner_ == owner_ && owner_ != nullptr;
        bool cycle = false;
        // Walks from the proposed container up to the window. Meeting this control means a loop:
        // with A inside frame F, putting F into A finds F and raises 5. A null argument skips all
        // checks and puts the control back on the window.
        for (Control* c = container; c; c = c->container_) cycle = cycle || c == this;
        if (!sameSet || !container->isContainer() || cycle) runtime::raise(runtime::err::InvalidCall);
    }
    container_ = container;
}

bool Control::isShownToUser() const {
    if (!visible_) return false;
    // Each container up the chain must be visible too. The window's own visibility is not asked
    // here.
    if (container_ && !container_->isShownToUser()) return false;
    UserControl* parent = parentUserControl();
    return !parent || parent->isShownToUser();
}

bool Control::isEnabledForUser() const {
    if (!enabled_) return false;
    if (container_ && !container_->isEnabledForUser()) return false;
    if (UserControl* parent = parentUserControl()) return parent->isEnabledForUser();
    const Form* window = form();
    // Unlike visibility, the window's Enabled counts as well. A control with no window counts as
    // enabled.
    return !window || window->enabled();
}

void Control::move(double left, double top, double width, double height) {
    // A negative size raises 380 before any field is assigned, so the control keeps its old
    // geometry. Left and top may be negative.
    if (width < 0 || height < 0) err::raise(err::InvalidPropertyValue);
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

// The control's position in the set's tab order, or 0 while it is unplaced.
int Control::tabIndex() const { return owner_ ? owner_->tabIndexOf(*this) : 0; }

void Control::setTabIndex(int index) {
    if (index < 0) err::raise(err::InvalidPropertyValue);
    // An unplaced control accepts the index but has no order to move in.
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
    // An array element is named with its index, as in 'txtName(2)'. Visibility is checked before
    // enablement, so a hidden, disabled control is reported as not visible.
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
    // Tab only moves the focus through the window and raises no key events.
    if (window && keyAscii == vbKeyTab) {
        focusForUser();
        window->pressTab();
        return;
    }
    // Enter and Escape belong to the window's default and cancel buttons, unless the focus is on
    // a button (which takes them itself) or on a control that handles them.
    if (window && (keyAscii == vbKeyReturn || keyAscii == vbKeyEscape) && !dynamic_cast<CommandButton*>(this) &&
        !wantsKey(keyAscii)) {
        // The chosen button is clicked without the focus moving to it. A hidden or disabled button
        // lets the key fall through to normal handling.
        CommandButton* button = keyAscii == vbKeyReturn ? window->defaultButton() : window->cancelButton();
        if (button && button->isShownToUser() && button->isEnabledForUser()) {
            static_cast<Control*>(button)->clicked();
            return;
        }
    }
    focusForUser();
    bool letter = (keyAscii >= 'a' && keyAscii <= 'z') || (keyAscii >= 'A' && keyAscii <= 'Z');
    // Letters are reported by their upper-case code: 'a' (97) becomes 65. The shift state is 1
    // only for an upper-case letter, so 'A' gives 65 with shift 1.
    int keyCode = letter ? (keyAscii & ~0x20) : keyAscii;
    int shift = (keyAscii >= 'A' && keyAscii <= 'Z') ? 1 : 0;
    onKeyDown.raise(keyCode, shift);
    int key = keyAscii;
    onKeyPress.raise(key);
    // KeyPress handlers may change or zero the character, and only a non-zero result reaches
    // acceptKey. A change made to the code in KeyDown has no effect here.
    if (key != 0) acceptKey(key);
}

const runtime::MemberTable& Control::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<Control>()
            .property("Name", &Control::name)
            .property("Index",
                      [](Control& control) {
                          // A control outside a control array raises when its Index is read.
                          if (!control.index_) err::raise(err::NotAnArray);
                          return *control.index_;
                      })
            .property("Tag", &Control::tag, &Control::setTag)
            .property("ToolTipText", &Control::toolTipText, &Control::setToolTipText)
            .property("Enabled", &Control::enabled, &Control::setEnabled)
            .property("Visible", &Control::visible, &Control::setVisible)
            .property("Left", &Control::left, &Control::setLeft)
            .property("Top", &Control::top, &Control::setTop)
            .property("Width", &Control::width, &Control::setWidth)
            .property("Height", &Control::height, &Control::setHeight)
            .property("TabIndex", &Control::tabIndex, &Control::setTabIndex)
            .property("TabStop", &Control::tabStop, &Control::setTabStop)
            .property("FontName", detail::fontGetter<Control>(&Font::name), detail::fontSetter<Control>(&Font::name))
            .property("FontSize", detail::fontGetter<Control>(&Font::size), detail::fontSetter<Control>(&Font::size))
            .property("FontBold", detail::fontGetter<Control>(&Font::bold), detail::fontSetter<Control>(&Font::bold))
            .property("ForeColor", &Control::foreColor, &Control::setForeColor)
            .property("BackColor", &Control::backColor, &Control::setBackColor)
            .method("SetFocus", &Control::setFocus, runtime::Arity{0, 0})
            .method("Refresh", [](Control&) {}, runtime::Arity{0, 1})
            .method("ZOrder", [](Control&) {}, runtime::Arity{0, 1});
    // Refresh and ZOrder accept up to one argument and do nothing.
    return table;
}

}  // namespace ui
