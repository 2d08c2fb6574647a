#pragma once
// What every control on a window has: a name (and an index when it belongs to a control array),
// a tag, captions and tool tips, geometry, font and colours, a place in the tab order, focus,
// mouse clicks and key presses. Controls are also reachable by property name, so code that only
// knows a control's type name (localising a window, macros) can drive it.
//
// Two kinds of members: the program's (setters, which raise the events the toolkit raised when a
// program changed a value) and the user's (click, pressKey and the actions of each kind), which
// act as a person would: they need a visible, enabled control and move the focus first.

#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "platform/runtime/variant.h"
#include "platform/ui/colors.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class ControlSet;
class Form;
class UserControl;

struct Font {
    std::string name = "MS Sans Serif";
    double size = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const Font&) const = default;
};

// Key codes of the keys the system reacts to.
inline constexpr int vbKeyBack = 8;
inline constexpr int vbKeyTab = 9;
inline constexpr int vbKeyReturn = 13;
inline constexpr int vbKeyEscape = 27;
inline constexpr int vbKeySpace = 32;

class Control : public runtime::Object {
public:
    ~Control() override;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    std::string typeName() const override { return typeName_; }

    const std::string& name() const { return name_; }
    std::optional<int> index() const { return index_; }   // set for an element of a control array
    Form* form() const;                                   // the window the control is on, if placed
    UserControl* parentUserControl() const;               // the user control it belongs to, if any

    // The frame or picture box holding the control; nullptr when it sits on the window itself.
    Control* container() const { return container_; }
    void setContainer(Control* container);                // raises 5 unless a container of the same set
    virtual bool isContainer() const { return false; }

    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    const std::string& toolTipText() const { return toolTipText_; }
    void setToolTipText(std::string text) { toolTipText_ = std::move(text); }
    bool enabled() const { return enabled_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    // Visible and enabled as the user meets it: the control, every container around it (and, for
    // enabled, the window).
    bool isShownToUser() const;
    bool isEnabledForUser() const;

    double left() const { return left_; }
    double top() const { return top_; }
    double width() const { return width_; }
    double height() const { return height_; }
    void setLeft(double value) { move(value, top_, width_, height_); }
    void setTop(double value) { move(left_, value, width_, height_); }
    void setWidth(double value) { move(left_, top_, value, height_); }
    void setHeight(double value) { move(left_, top_, width_, value); }
    virtual void move(double left, double top, double width, double height);

    int tabIndex() const;
    void setTabIndex(int index);   // the others shift, as when the order is edited; negative raises 380
    bool tabStop() const { return tabStop_; }
    void setTabStop(bool stop) { tabStop_ = stop; }

    const Font& font() const { return font_; }
    virtual void setFont(const Font& font) { font_ = font; }
    Color foreColor() const { return foreColor_; }
    void setForeColor(Color color) { foreColor_ = color; }
    Color backColor() const { return backColor_; }
    void setBackColor(Color color) { backColor_ = color; }

    // Focus. Only some kinds take it; then only when shown and enabled.
    virtual bool takesFocus() const { return false; }
    bool canReceiveFocus() const;
    void setFocus();               // raises 5 when the control cannot receive the focus
    bool hasFocus() const;

    // As the user: a click (focus first for the kinds that take it), a key press.
    virtual void click();
    void pressKey(int keyAscii);

    runtime::Event<> onClick;
    runtime::Event<> onDblClick;
    runtime::Event<> onGotFocus;
    runtime::Event<> onLostFocus;
    runtime::Event<int&, int> onKeyDown;   // key code, shift state; the code may be changed
    runtime::Event<int&> onKeyPress;       // setting the character to 0 refuses the key

protected:
    const runtime::MemberTable& memberTable() const override;

    explicit Control(std::string typeName);

    // What the control does with a key nobody refused.
    virtual void acceptKey(int /*keyAscii*/) {}
    // Whether Enter or Escape reaches this control even when the window has a default or cancel button.
    virtual bool wantsKey(int /*keyAscii*/) const { return false; }
    // What a user's click does once the focus is in place.
    virtual void clicked() { onClick.raise(); }
    // A user can act only on a control that is shown and enabled; anything else is a failure of
    // the script or the person, never silently ignored.
    void requireUsable(std::string_view action) const;
    // Focus before a user action, for the kinds that take it.
    void focusForUser();

private:
    friend class ControlSet;

    std::string typeName_;
    ControlSet* owner_ = nullptr;
    std::string name_;
    std::optional<int> index_;
    Control* container_ = nullptr;
    bool loadedAtRunTime_ = false;
    std::string tag_;
    std::string toolTipText_;
    bool enabled_ = true;
    bool visible_ = true;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool tabStop_ = true;
    Font font_;
    Color foreColor_ = vbWindowText;
    Color backColor_ = vbWindowBackground;
};

}  // namespace ui
