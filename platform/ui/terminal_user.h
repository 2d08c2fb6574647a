#pragma once
// The user of the command line. A box with one button is a notice: it is answered with that
// button. A question is answered, in this order, by the first --answer TEXT=BUTTON whose TEXT is
// part of its prompt (any case), by --yes (Yes, else OK), or by the person at the terminal; with
// none of these it is a NoAnswer failure naming the question, never a wait. A modal window is
// answered the same way by clicking the command button named BUTTON (caption without "&"), TEXT
// being part of its caption or name; a file dialog by --answer TITLE=PATH or the terminal.
// A window that holds a grid and no command buttons is a list to pick from: its shown rows are a
// numbered table, and the pick (a row's number, or --answer TEXT=ROW with a number or a text of
// the row) double-clicks the row; Enter on nothing, Esc or the end of input cancels (the close
// box); without an answer or a terminal it is a NoAnswer failure naming the rows.
// Every box and answer is echoed, so a person reading the output sees what happened; a flooding
// panel draws a progress bar when its stream is a terminal.

#include "platform/ui/progress_bar.h"
#include "platform/ui/user.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class CommandButton;
class MSFlexGrid;

struct TerminalAnswer {
    std::string text;
    std::string button;
};

// "TEXT=BUTTON", split at the last "="; without one, or with an empty side, std::invalid_argument.
TerminalAnswer parseTerminalAnswer(std::string_view option);

struct TerminalOptions {
    bool yes = false;                       // --yes
    std::vector<TerminalAnswer> answers;    // --answer, in the order given
    bool echo = true;
};

struct Terminal {
    std::istream& in;
    std::ostream& out;         // questions, prompts and the echo of every box and answer
    ProgressBar& bar;          // a window's progress
    bool interactive;          // someone types at `in`

    // Standard input and output and the standard bar, each checked for being a terminal.
    static Terminal standard();
};

class TerminalUser : public User {
public:
    TerminalUser(TerminalOptions options, Terminal terminal);
    ~TerminalUser() override;
    TerminalUser(const TerminalUser&) = delete;
    TerminalUser& operator=(const TerminalUser&) = delete;

    int answer(const MessageBox& box) override;
    void actIn(Form& window) override;
    std::optional<std::string> chooseFile(const FileRequest& request) override;
    void seeProgress(const Progress& progress) override;

private:
    const TerminalAnswer* answerFor(std::string_view text) const;
    void pickRow(Form& window, MSFlexGrid& grid);
    std::optional<std::string> ask(const std::string& prompt);
    std::ostream& out();

    TerminalOptions options_;
    Terminal terminal_;
};

}  // namespace ui
