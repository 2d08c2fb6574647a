#pragma once
// A window. A form is loaded (Load), shown modeless or modal (Activate, then, when modal, the user
// acts in it until it is hidden or unloaded), hidden and unloaded (QueryUnload, Unload, both can
// cancel). Its controls form one set with one tab order; the focus moves over the controls that
// are shown, enabled and stop on Tab. Enter presses the default button, Escape the cancel button.
//
// Unloading does not put the controls back to how they were placed: a window that must start
// afresh is a new Form object.

#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "platform/ui/control_set.h"
#include "platform/win/window_table.h"

#include <string>
#include <string_view>
#include <vector>

namespace ui {

class CommandButton;

inline constexpr int vbModeless = 0;
inline constexpr int vbModal = 1;

// Why a window is closing, as QueryUnload reports it.
inline constexpr int vbFormControlMenu = 0;  // the user's close box
inline constexpr int vbFormCode = 1;         // the program unloads it
inline constexpr int vbAppWindows = 2;
inline constexpr int vbAppTaskManager = 3;

class Form : public runtime::Object, public ControlSet {
public:
    explicit Form(std::string name);
    ~Form() override;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // A form's type is its own name ("SearchFrm").
    std::string typeName() const override { return name_; }
    const std::string& name() const { return name_; }

    // While loaded the caption is the window's text, which others may set (the active window's caption).
    std::string caption() const;
    void setCaption(std::string caption);
    // The window of a loaded form; win::NoWindow otherwise.
    win::WindowHandle hWnd() const { return hWnd_; }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    const Font& font() const { return font_; }
    void setFont(const Font& font) { font_ = font; }   // controls placed later take it
    Color foreColor() const { return foreColor_; }
    void setForeColor(Color color) { foreColor_ = color; }
    Color backColor() const { return backColor_; }
    void setBackColor(Color color) { backColor_ = color; }
    int mousePointer() const { return mousePointer_; }
    void setMousePointer(int pointer) { mousePointer_ = pointer; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    double left() const { return left_; }
    double top() const { return top_; }
    double width() const { return width_; }
    double height() const { return height_; }
    void move(double left, double top, double width, double height);   // Resize when the size changes
    void setLeft(double value) { move(value, top_, width_, height_); }
    void setTop(double value) { move(left_, value, width_, height_); }
    void setWidth(double value) { move(left_, top_, value, height_); }
    void setHeight(double value) { move(left_, top_, width_, value); }

    bool isLoaded() const { return loaded_; }
    bool visible() const { return visible_; }

    void load();                          // Load, once until unloaded
    void show(int mode = vbModeless);     // loads first; modal returns when the window is closed
    void hide();
    bool unload();                        // false when QueryUnload or Unload cancelled

    // As the user.
    bool close();          // the close box: QueryUnload with vbFormControlMenu, then Unload
    void pressEnter();     // the focused button, else the default button, else the focused control
    void pressEscape();    // the cancel button, else the focused control
    void pressTab();
    void pressShiftTab();

    Control* activeControl() const { return activeControl_; }
    CommandButton* defaultButton() const;
    CommandButton* cancelButton() const;
    // Where Tab goes: the controls that can take the focus now and stop on Tab, in tab order;
    // the controls inside a user control take its place in the order.
    std::vector<Control*> focusOrder() const;

    runtime::Event<> onLoad;
    runtime::Event<> onActivate;
    runtime::Event<> onResize;
    runtime::Event<int&, int> onQueryUnload;   // cancel, why (vbFormControlMenu, vbFormCode, ...)
    runtime::Event<int&> onUnload;             // cancel

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    friend class Control;
    friend class ControlSet;
    friend class Desktop;

    bool unloadFor(int reason);
    void moveFocus(Control* target);
    void focusFirstControl();
    void stepFocus(int direction);
    void forgetControl(const Control& control);

    std::string name_;
    std::string caption_;
    std::string tag_;
    Font font_;
    Color foreColor_ = vbButtonText;
    Color backColor_ = vbButtonFace;
    int mousePointer_ = 0;
    bool enabled_ = true;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool loaded_ = false;
    bool visible_ = false;
    bool resizedOnce_ = false;
    win::WindowHandle hWnd_ = win::NoWindow;
    Control* activeControl_ = nullptr;
};

}  // namespace ui
