#pragma once
// A text box. Typing goes key by key: KeyDown, KeyPress (a handler that sets the character to 0
// refuses it), then the text changes and Change is raised. MaxLength limits what is typed, not
// what the program sets; a locked box refuses every change by typing. Positions count characters.

#include "platform/runtime/event.h"
#include "platform/ui/control.h"

#include <string>
#include <string_view>

namespace ui {

class TextBox : public Control {
public:
    TextBox();

    std::string text() const;
    void setText(std::string_view text);   // Change when it differs; the caret goes to the start
    int maxLength() const { return maxLength_; }
    void setMaxLength(int length);          // 0: no limit; negative raises 380
    bool locked() const { return locked_; }
    void setLocked(bool locked) { locked_ = locked; }
    bool multiLine() const { return multiLine_; }
    void setMultiLine(bool multiLine) { multiLine_ = multiLine; }
    int alignment() const { return alignment_; }
    void setAlignment(int alignment) { alignment_ = alignment; }

    int selStart() const { return selStart_; }
    void setSelStart(int start);            // past the end goes to the end; the selection empties
    int selLength() const { return selLength_; }
    void setSelLength(int length);          // cut at the end of the text
    std::string selText() const;
    void setSelText(std::string_view text); // replaces the selection; Change

    // As the user.
    void type(std::string_view text);       // "\n" is Enter
    void selectAll();

    runtime::Event<> onChange;

    bool takesFocus() const override { return true; }

protected:
    const runtime::MemberTable& memberTable() const override;

    void acceptKey(int keyAscii) override;
    bool wantsKey(int keyAscii) const override { return multiLine_ && keyAscii == vbKeyReturn; }

private:
    void replaceSelection(std::u32string_view with);

    std::u32string text_;
    int maxLength_ = 0;
    bool locked_ = false;
    bool multiLine_ = false;
    int alignment_ = 0;
    int selStart_ = 0;
    int selLength_ = 0;
};

}  // namespace ui
