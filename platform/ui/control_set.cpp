/*
 * Owns the controls of one window or one user control and keeps their names, array indexes and tab
 * order. Placing a control links it back to the set, checks the name against those already placed
 * and gives it the set's default font. Lookups compare names without regard to case and tell plain
 * controls apart from array elements. Unloading removes an element from the window's records, the
 * tab order and storage, in that order.
 */
#include "platform/ui/control_set.h"
#include "platform/runtime/text.h"

#include "platform/ui/detail/names.h"
#include "platform/ui/form.h"
#include "platform/ui/user_control.h"

#include <algorithm>

namespace ui {


ControlSet::~ControlSet() {
    // Controls still held elsewhere lose their link, so form() and tabIndex() then report them as
    // unplaced.
    for (auto& control : controls_) control->owner_ = nullptr;
}

Form* ControlSet::hostForm() const {
    if (form_) return form_;
    // A set held by a user control asks that control for its window.
    return owner_ ? static_cast<Control*>(owner_)->form() : nullptr;
}

const Font& ControlSet::defaultFont() const { return form_ ? form_->font() : owner_->font(); }

Control& ControlSet::place(std::shared_ptr<Control> control, std::string name, std::optional<int> index) {
    bool taken = std::any_of(controls_.begin(), controls_.end(), [&](const auto& c) {
        // A name clashes when an existing control has the same name, in any case, and either
        // exactly one of the two is indexed or both share the index. For example, with "cmd"
        // placed, "cmd"(0) raises. With "cmd"(1) placed, "CMD"(1) raises but "cmd"(2) does not.
        return runtime::equalsNoCase(c->name_, name) && (c->index_.has_value() != index.has_value() || c->index_ == index);
    });
    if (taken) err::raise(err::AlreadyLoaded);
    control->owner_ = this;
    control->name_ = std::move(name);
    control->index_ = index;
    // A new control starts with the window's or the user control's font, overwriting whatever it
    // had before.
    control->font_ = defaultFont();
    controls_.push_back(control);
    // New controls join the end of the tab order.
    tabOrder_.push_back(control.get());
    return *control;
}

const Control& ControlSet::lowestElement(std::string_view name) const {
    auto array = elements(name);
    if (array.empty()) err::raise(err::ControlNotFound);
    // elements() sorts by index, so the front is the lowest-numbered element.
    return *array.front();
}

void ControlSet::copyCommon(const Control& from, Control& to) {
    to.container_ = from.container_;
    to.tag_ = from.tag_;
    to.toolTipText_ = from.toolTipText_;
    to.enabled_ = from.enabled_;
    // The copy starts hidden whatever the source shows. Name, index and owner are not copied;
    // place() sets them.
    to.visible_ = false;
    to.left_ = from.left_;
    to.top_ = from.top_;
    to.width_ = from.width_;
    to.height_ = from.height_;
    to.tabStop_ = from.tabStop_;
    to.font_ = from.font_;
    to.foreColor_ = from.foreColor_;
    to.backColor_ = from.backColor_;
}

void ControlSet::unloadElement(std::string_view name, int index) {
    Control& element = control(name, index);
    // Only elements loaded at run time may be unloaded.
    if (!element.loadedAtRunTime_) err::raise(err::CannotUnloadDesignControl);
    // The window is told first, while the element is still in the set.
    if (Form* window = hostForm()) window->forgetControl(element);
    std::erase(tabOrder_, &element);
    auto it = std::find_if(controls_.begin(), controls_.end(), [&](const auto& c) { return c.get() == &element; });
    (*it)->owner_ = nullptr;
    controls_.erase(it);
}

Control* ControlSet::find(std::string_view name) const {
    for (const auto& c : controls_) {
        if (runtime::equalsNoCase(c->name_, name)) return c.get();
    }
    return nullptr;
}

Control* ControlSet::find(std::string_view name, int index) const {
    for (const auto& c : controls_) {
        if (runtime::equalsNoCase(c->name_, name) && c->index_ == index) return c.get();
    }
    return nullptr;
}

Control& ControlSet::control(std::string_view name) const {
    Control* found = find(name);
    if (!found) err::raise(err::ControlNotFound);
    // The name belongs to a control array, so it needs an index.
    if (found->index_) err::raise(err::ControlArrayElementMissing);
    return *found;
}

Control& ControlSet::control(std::string_view name, int index) const {
    Control* named = find(name);
    if (!named) err::raise(err::ControlNotFound);
    // Decided by the first control found under that name. A plain control raises NotAnArray rather
    // than reporting a missing element.
    if (!named->index_) err::raise(err::NotAnArray);
    Control* found = find(name, index);
    if (!found) err::raise(err::ControlArrayElementMissing);
    return *found;
}

std::vector<Control*> ControlSet::controls() const {
    std::vector<Control*> all;
    for (const auto& c : controls_) all.push_back(c.get());
    return all;
}

std::vector<Control*> ControlSet::elements(std::string_view name) const {
    std::vector<Control*> array;
    for (const auto& c : controls_) {
        if (runtime::equalsNoCase(c->name_, name) && c->index_) array.push_back(c.get());
    }
    std::sort(array.begin(), array.end(), [](Control* a, Control* b) { return *a->index_ < *b->index_; });
    return array;
}

std::vector<Control*> ControlSet::tabOrder() const { return tabOrder_; }

int ControlSet::tabIndexOf(const Control& control) const {
    auto it = std::find(tabOrder_.begin(), tabOrder_.end(), &control);
    // A control not in the order gets the order's size.
    return static_cast<int>(it - tabOrder_.begin());
}

void ControlSet::moveInTabOrder(Control& control, int index) {
    std::erase(tabOrder_, &control);
    // The control is taken out first and the index is clamped to the end. With [A,B,C], moving A
    // to 5 gives [B,C,A], and moving C to 0 gives [C,A,B].
    auto position = std::min<std::size_t>(static_cast<std::size_t>(index), tabOrder_.size());
    tabOrder_.insert(tabOrder_.begin() + static_cast<std::ptrdiff_t>(position), &control);
}

}  // namespace ui
