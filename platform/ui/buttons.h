#pragma once
// Command buttons (one default and one cancel button per window), check boxes (unchecked, checked,
// greyed) and option buttons (one on per container: a frame, a picture box or the window).

#include "platform/ui/control.h"

#include <string>

namespace ui {

inline constexpr int vbUnchecked = 0;
inline constexpr int vbChecked = 1;
inline constexpr int vbGrayed = 2;

class CommandButton : public Control {
public:
    CommandButton();

    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption) { caption_ = std::move(caption); }
    bool isDefault() const { return default_; }
    void setDefault(bool isDefault);   // the window's other buttons stop being default
    bool isCancel() const { return cancel_; }
    void setCancel(bool isCancel);
    // Setting Value to true clicks the button from code (no focus change); it reads false after.
    void setValue(bool value);

    bool takesFocus() const override { return true; }

protected:
    const runtime::MemberTable& memberTable() const override;

    void acceptKey(int keyAscii) override;

private:
    std::string caption_;
    bool default_ = false;
    bool cancel_ = false;
};

class CheckBox : public Control {
public:
    CheckBox();

    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption) { caption_ = std::move(caption); }
    int value() const { return value_; }
    void setValue(int value);   // vbUnchecked, vbChecked, vbGrayed, else 380; Click when it changes

    bool takesFocus() const override { return true; }

protected:
    const runtime::MemberTable& memberTable() const override;

    void clicked() override;    // a user's click ticks or clears it
    void acceptKey(int keyAscii) override;

private:
    std::string caption_;
    int value_ = vbUnchecked;
};

class OptionButton : public Control {
public:
    OptionButton();

    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption) { caption_ = std::move(caption); }
    bool value() const { return value_; }
    void setValue(bool value);  // on: the others of its container go off; Click when it turns on

    bool takesFocus() const override { return true; }

protected:
    const runtime::MemberTable& memberTable() const override;

    void clicked() override;

private:
    std::string caption_;
    bool value_ = false;
};

}  // namespace ui
