/*
 * Carries out the behaviour of command buttons, check boxes and option buttons. Each kind keeps
 * its own state and raises Click when that state changes from code or from the user. Default,
 * Cancel and option groups are kept exclusive by clearing the flag directly on every matching
 * control in the same control set, so the cleared controls raise no events. The control set is the
 * user control's set when there is one, otherwise the window's. Each kind exposes its properties
 * by name through a member table that extends the base Control table.
 */
#include "platform/ui/buttons.h"

#include "platform/runtime/members.h"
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
    // A control inside a user control shares that user control's set, not the window's, so
    // Default, Cancel and option groups are scoped to it. A control not yet placed has no
    // siblings.
    if (UserControl* parent = control.parentUserControl()) return parent->controls();
    if (Form* window = control.form()) return window->controls();
    return {};
}

}  // namespace

CommandButton::CommandButton() : Control("CommandButton") { setBackColor(vbButtonFace); }

void CommandButton::setDefault(bool isDefault) {
    if (isDefault) {
        // The loop also clears this button's own flag, which the assignment after it then sets, so
        // at most one button in the set stays default.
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

// Raises Click directly rather than through clicked(), so no focus moves. False does nothing, and
// the Value getter in the member table always reads false.
void CommandButton::setValue(bool value) {
    if (value) onClick.raise();
}

void CommandButton::acceptKey(int keyAscii) {
    // Enter and Space both click a focused command button. This is also why pressKey leaves Enter
    // to a button that has the focus.
    if (keyAscii == vbKeyReturn || keyAscii == vbKeySpace) clicked();
}

const runtime::MemberTable& CommandButton::memberTable() const {
    // Built once on first use and shared by every instance, chained onto Control's table so the
    // common properties come first.
    static const runtime::MemberTable table =
        runtime::Members<CommandButton>(Control::memberTable())
            .property("Caption", &CommandButton::caption, &CommandButton::setCaption)
            .property("Default", &CommandButton::isDefault, &CommandButton::setDefault)
            .property("Cancel", &CommandButton::isCancel, &CommandButton::setCancel)
            .property("Value", [](CommandButton&) { return false; }, &CommandButton::setValue);
    return table;
}

CheckBox::CheckBox() : Control("CheckBox") { setBackColor(vbButtonFace); }

void CheckBox::setValue(int value) {
    // An out-of-range value raises 380 before anything changes. For example, 3 or -1 leaves the
    // old value in place.
    if (value < vbUnchecked || value > vbGrayed) err::raise(err::InvalidPropertyValue);
    // Setting the current value again raises no Click.
    if (value == value_) return;
    value_ = value;
    onClick.raise();
}

// A greyed box goes to unchecked on a click, not to checked: 2 becomes 0, while 0 becomes 1 and 1
// becomes 0.
void CheckBox::clicked() { setValue(value_ == vbUnchecked ? vbChecked : vbUnchecked); }

void CheckBox::acceptKey(int keyAscii) {
    if (keyAscii == vbKeySpace) clicked();
}

const runtime::MemberTable& CheckBox::memberTable() const {
    static const runtime::MemberTable table = runtime::Members<CheckBox>(Control::memberTable())
                                                  .property("Caption", &CheckBox::caption, &CheckBox::setCaption)
                                                  .property("Value", &CheckBox::value, &CheckBox::setValue);
    return table;
}

OptionButton::OptionButton() : Control("OptionButton") { setBackColor(vbButtonFace); }

void OptionButton::setValue(bool value) {
    // Turning off, or turning on a button already on, only stores the value and raises no Click.
    // The others stay as they are.
    if (!value || value_) {
        value_ = value;
        return;
    }
    for (Control* other : siblingsOf(*this)) {
        auto* option = dynamic_cast<OptionButton*>(other);
        // Only options with the same container are cleared. A null container means the window
        // itself, so options placed directly on the window form one group.
        if (option && option != this && option->container() == container()) option->value_ = false;
    }
    value_ = true;
    onClick.raise();
}

void OptionButton::clicked() { setValue(true); }

const runtime::MemberTable& OptionButton::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<OptionButton>(Control::memberTable())
            .property("Caption", &OptionButton::caption, &OptionButton::setCaption)
            .property("Value", &OptionButton::value, &OptionButton::setValue);
    return table;
}

}  // namespace ui
