#pragma once
// The controls of a window or of a user control: kept in the order they were placed, found by
// name (control arrays share a name and differ by index), with one tab order. A frame or picture
// box groups controls visually (setContainer) but they stay in the same set, as in the toolkit.

#include "platform/ui/control.h"
#include "platform/ui/errors.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class ControlSet {
public:
    ControlSet(const ControlSet&) = delete;
    ControlSet& operator=(const ControlSet&) = delete;

    // Places a new control. It takes the set's font and the next tab index. A name (and index)
    // already present raises 360.
    template <class T, class... Args>
    T& add(std::string name, Args&&... args) {
        return static_cast<T&>(place(std::make_shared<T>(std::forward<Args>(args)...), std::move(name), std::nullopt));
    }
    template <class T, class... Args>
    T& addElement(std::string name, int index, Args&&... args) {
        return static_cast<T&>(place(std::make_shared<T>(std::forward<Args>(args)...), std::move(name), index));
    }

    // The same at a place (twips), inside a frame or picture box when one is given: how a window
    // lays out the controls it loads with.
    template <class T>
    T& addAt(std::string name, double left, double top, double width, double height, Control* container = nullptr) {
        return laidOut(add<T>(std::move(name)), left, top, width, height, container);
    }
    template <class T>
    T& addElementAt(std::string name, int index, double left, double top, double width, double height,
                    Control* container = nullptr) {
        return laidOut(addElement<T>(std::move(name), index), left, top, width, height, container);
    }

    // A new element of an existing control array at run time: hidden, with the common properties
    // (tag, tool tip, geometry, font, colours, enabled, container) of the array's lowest element.
    template <class T>
    T& loadElement(std::string_view name, int index) {
        const Control& model = lowestElement(name);
        if (!dynamic_cast<const T*>(&model)) runtime::raise(runtime::err::TypeMismatch);
        T& element = addElement<T>(std::string(name), index);
        copyCommon(model, element);
        element.loadedAtRunTime_ = true;
        return element;
    }
    // Removes an element loaded by loadElement; one placed with the window raises 362.
    void unloadElement(std::string_view name, int index);

    // Lookup. A missing name raises 730, a missing element 340; control(name) of an array raises 340.
    Control& control(std::string_view name) const;
    Control& control(std::string_view name, int index) const;
    Control* find(std::string_view name) const;
    Control* find(std::string_view name, int index) const;
    // The same, as a kind; a control of another kind raises 13.
    template <class T>
    T& get(std::string_view name) const { return as<T>(control(name)); }
    template <class T>
    T& get(std::string_view name, int index) const { return as<T>(control(name, index)); }

    std::vector<Control*> controls() const;                       // in the order placed
    std::vector<Control*> elements(std::string_view name) const;  // a control array, by index
    std::vector<Control*> tabOrder() const;                       // by tab index

protected:
    ControlSet(Form* form, UserControl* owner) : form_(form), owner_(owner) {}
    ~ControlSet();

private:
    friend class Control;
    friend class Form;
    friend class UserControl;

    template <class T>
    static T& as(Control& control) {
        auto* typed = dynamic_cast<T*>(&control);
        if (!typed) runtime::raise(runtime::err::TypeMismatch);
        return *typed;
    }
    template <class T>
    static T& laidOut(T& control, double left, double top, double width, double height, Control* container) {
        control.move(left, top, width, height);
        if (container) control.setContainer(container);
        return control;
    }
    Control& place(std::shared_ptr<Control> control, std::string name, std::optional<int> index);
    const Control& lowestElement(std::string_view name) const;
    static void copyCommon(const Control& from, Control& to);
    int tabIndexOf(const Control& control) const;
    void moveInTabOrder(Control& control, int index);
    Form* hostForm() const;
    UserControl* owner() const { return owner_; }
    const Font& defaultFont() const;

    Form* form_;
    UserControl* owner_;
    std::vector<std::shared_ptr<Control>> controls_;
    std::vector<Control*> tabOrder_;
};

}  // namespace ui
