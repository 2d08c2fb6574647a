/*
 * Carries a form through load, show, hide and unload, raising its events and telling the desktop
 * at each step, and moves the focus over its controls. Unloading by the program and by the close
 * box share one path and differ only in the reason QueryUnload receives. Either QueryUnload or
 * Unload can cancel, which leaves the form loaded and shown. Tab and Shift+Tab step through
 * focusOrder, which puts a user control's inner controls in its place. moveFocus raises LostFocus
 * and GotFocus on the two controls and on each enclosing user control that is left or entered.
 */
#include "platform/ui/form.h"

#include "platform/runtime/convert.h"
#include "platform/runtime/members.h"
#include "platform/ui/buttons.h"
#include "platform/ui/desktop.h"
#include "platform/ui/detail/font_members.h"
#include "platform/ui/detail/names.h"
#include "platform/ui/errors.h"
#include "platform/ui/user_control.h"

#include <algorithm>
#include <functional>

namespace ui {

using runtime::Variant;

Form::Form(std::string name) : ControlSet(this, nullptr), name_(std::move(name)) {}

Form::~Form() { desktop().forget(*this); }

std::string Form::caption() const { return hWnd_ != win::NoWindow ? win::windows().text(hWnd_) : caption_; }

void Form::setCaption(std::string caption) {
    if (hWnd_ != win::NoWindow) win::windows().setText(hWnd_, caption);
    caption_ = std::move(caption);
}

// The size is checked before anything is stored, so a negative width or height leaves the form
// where it was. Resize fires only for a loaded form whose width or height changed, so a plain
// move, or sizing before Load, raises nothing.
void Form::move(double left, double top, double width, double height) {
    if (width < 0 || height < 0) err::raise(err::InvalidPropertyValue);
    bool resized = width != width_ || height != height_;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (resized && loaded_) onResize.raise();
}

// loaded_ is set before Load is raised, so a Load handler that calls load or show again returns at
// once instead of raising Load a second time.
void Form::load() {
    if (loaded_) return;
    loaded_ = true;
    desktop().formLoaded(*this);
    onLoad.raise();
}

// A modal show of a form that is already visible raises an error; a modeless show of a visible
// form tells the desktop again.
void Form::show(int mode) {
    load();
    if (!loaded_) return;   // its Load unloaded it
    if (mode == vbModal && visible_) err::raise(err::AlreadyShownModally);
    visible_ = true;
    desktop().formShown(*this, mode == vbModal);
}

void Form::hide() {
    if (!visible_) return;
    visible_ = false;
    desktop().formHidden(*this);
}

bool Form::unload() { return unloadFor(vbFormCode); }

bool Form::close() { return unloadFor(vbFormControlMenu); }

// QueryUnload comes first, then Unload, and both share the cancel flag: any nonzero value stops
// here with the form still loaded. Only after both pass is the form hidden, its focus dropped and
// its resize flag cleared, and the desktop is told last. A form that is not loaded returns true
// without raising anything.
bool Form::unloadFor(int reason) {
    if (!loaded_) return true;
    int cancel = 0;
    onQueryUnload.raise(cancel, reason);
    if (cancel) return false;
    onUnload.raise(cancel);
    if (cancel) return false;
    hide();
    activeControl_ = nullptr;
    loaded_ = false;
    resizedOnce_ = false;
    desktop().formUnloaded(*this);
    return true;
}

// The first CommandButton in the set's order whose Default is set wins; later ones are never
// reached.
CommandButton* Form::defaultButton() const {
    for (Control* control : controls()) {
        auto* button = dynamic_cast<CommandButton*>(control);
        if (button && button->isDefault()) return button;
    }
    return nullptr;
}

CommandButton* Form::cancelButton() const {
    for (Control* control : controls()) {
        auto* button = dynamic_cast<CommandButton*>(control);
        if (button && button->isCancel()) return button;
    }
    return nullptr;
}

// A user control that stops on Tab is entered only while shown and enabled. If it added no inner
// controls, the user control takes the slot itself when it can take the focus. A control that does
// not stop on Tab is skipped together with everything inside it.
std::vector<Control*> Form::focusOrder() const {
    std::vector<Control*> order;
    std::function<void(const ControlSet&)> walk = [&](const ControlSet& set) {
        for (Control* control : set.tabOrder()) {
            if (!control->tabStop()) continue;
            if (auto* inner = dynamic_cast<UserControl*>(control)) {
                std::size_t before = order.size();
                if (inner->isShownToUser() && inner->isEnabledForUser()) walk(*inner);
                if (order.size() == before && inner->canReceiveFocus()) order.push_back(inner);
            } else if (control->canReceiveFocus()) {
                order.push_back(control);
            }
        }
    };
    walk(*this);
    return order;
}

// enclosing lists user controls from the innermost outward. For example, moving from a control
// inside A, which lies inside B, to a control inside C, which also lies inside B, raises LostFocus
// on the old control and then on A. B is in both chains, so it is skipped. GotFocus is then raised
// on C and finally on the target.
void Form::moveFocus(Control* target) {
    Control* previous = activeControl_;
    if (previous == target) return;
    activeControl_ = target;
    auto enclosing = [](Control* control) {
        std::vector<UserControl*> chain;
        for (UserControl* u = control ? control->parentUserControl() : nullptr; u; u = u->parentUserControl()) {
            chain.push_back(u);
        }
        return chain;
    };
    auto left = enclosing(previous);
    auto entered = enclosing(target);
    auto within = [](const std::vector<UserControl*>& chain, UserControl* u) {
        return std::find(chain.begin(), chain.end(), u) != chain.end();
    };
    if (previous) previous->onLostFocus.raise();
    for (UserControl* u : left) {
        if (!within(entered, u)) u->onLostFocus.raise();
    }
    // A LostFocus handler may have sent the focus elsewhere; that move has raised its own events.
    if (activeControl_ != target) return;
    for (auto it = entered.rbegin(); it != entered.rend(); ++it) {
        if (!within(left, *it)) (*it)->onGotFocus.raise();
    }
    if (target) target->onGotFocus.raise();
}

void Form::focusFirstControl() {
    auto order = focusOrder();
    if (!order.empty()) moveFocus(order.front());
}

// When the active control is not in the order (none, or no longer focusable), Tab goes to the
// first control and Shift+Tab to the last. Otherwise the index wraps: with 3 controls at 0,
// Shift+Tab gives (0 - 1 + 3) % 3 = 2.
void Form::stepFocus(int direction) {
    auto order = focusOrder();
    if (order.empty()) return;
    auto count = static_cast<std::ptrdiff_t>(order.size());
    auto at = std::find(order.begin(), order.end(), activeControl_) - order.begin();
    std::ptrdiff_t next = at == count ? (direction > 0 ? 0 : count - 1) : (at + direction + count) % count;
    moveFocus(order[static_cast<std::size_t>(next)]);
}

void Form::pressTab() { stepFocus(+1); }

void Form::pressShiftTab() { stepFocus(-1); }

// A focused control gets the key itself; the default button is clicked only when no control has
// the focus.
void Form::pressEnter() {
    if (activeControl_) return activeControl_->pressKey(vbKeyReturn);
    if (CommandButton* button = defaultButton()) button->click();
}

void Form::pressEscape() {
    if (activeControl_) return activeControl_->pressKey(vbKeyEscape);
    if (CommandButton* button = cancelButton()) button->click();
}

// Drops the focus pointer when its control goes away, so the form does not keep pointing at it.
void Form::forgetControl(const Control& control) {
    if (activeControl_ == &control) activeControl_ = nullptr;
}

// Built once on first use and shared by every form. Setting Visible to true shows the form
// modeless, and Refresh does nothing.
const runtime::MemberTable& Form::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<Form>()
            .property("Name", &Form::name)
            .property("Caption", &Form::caption, &Form::setCaption)
            .property("Tag", &Form::tag, &Form::setTag)
            .property("Visible", &Form::visible,
                      [](Form& form, const Variant& value) { runtime::toBoolean(value) ? form.show() : form.hide(); })
            .property("Enabled", &Form::enabled, &Form::setEnabled)
            .property("Left", &Form::left, &Form::setLeft)
            .property("Top", &Form::top, &Form::setTop)
            .property("Width", &Form::width, &Form::setWidth)
            .property("Height", &Form::height, &Form::setHeight)
            .property("MousePointer", &Form::mousePointer, &Form::setMousePointer)
            .property("FontName", detail::fontGetter<Form>(&Font::name), detail::fontSetter<Form>(&Font::name))
            .property("FontSize", detail::fontGetter<Form>(&Font::size), detail::fontSetter<Form>(&Font::size))
            .property("ForeColor", &Form::foreColor, &Form::setForeColor)
            .property("BackColor", &Form::backColor, &Form::setBackColor)
            .method("Show", [](Form& form, runtime::Arguments& args) { form.show(args.optional<int>(0, vbModeless)); },
                    runtime::Arity{0, 1})
            .method("Hide", &Form::hide, runtime::Arity{0, 0})
            .method("Refresh", [](Form&) {}, runtime::Arity{0, 0});
    return table;
}

}  // namespace ui
