#pragma once
// A menu entry of a window: a caption (which a localised window turns into a string number's
// text), a check mark, and Click.

#include "platform/ui/control.h"

#include <string>

namespace ui {

class Menu : public Control {
public:
    Menu();

    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption) { caption_ = std::move(caption); }
    bool checked() const { return checked_; }
    void setChecked(bool checked) { checked_ = checked; }

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    std::string caption_;
    bool checked_ = false;
};

}  // namespace ui
