#pragma once
// The user of the tests: a script of what will be asked, in order, and how to answer. Anything
// else (a box or window the script does not expect next, another text, caption or set of buttons,
// an answer the box does not offer) throws ScriptFailure at once and is recorded, so a failure
// swallowed on the way up still shows in verifyDone(), which also fails on expectations left over.
// The user never waits: with nothing scripted, anything asked is a failure.

#include "platform/ui/user.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ui {

class ScriptedUser : public User {
public:
    struct Box {
        std::string text;                        // the whole prompt
        int answer = vbOK;
        std::optional<std::string> caption;      // checked when given
        std::optional<int> buttons;              // vbYesNo, ... checked when given
    };
    struct ShownBox {
        std::string text;
        std::string caption;
        int buttons;
        Icon icon;
        int answer;                              // 0 when the script failed on it
    };

    ScriptedUser& expectBox(std::string text, int answer);
    ScriptedUser& expectBox(Box box);
    // A modal window, by name (any case) or caption; the action acts in it (types, clicks, chooses;
    // boxes it causes are the next expectations) and must leave it closed.
    ScriptedUser& expectWindow(std::string nameOrCaption, std::function<void(Form&)> action);
    ScriptedUser& expectFile(std::string path);
    ScriptedUser& expectFileCancelled();

    // Throws ScriptFailure naming every failure recorded and every expectation left.
    void verifyDone() const;
    std::size_t pending() const { return script_.size(); }
    const std::vector<ShownBox>& boxes() const { return boxes_; }
    const std::vector<std::string>& windows() const { return windows_; }   // acted in, by name
    const std::vector<Progress>& progress() const { return progress_; }
    const std::vector<std::string>& failures() const { return failures_; }

    int answer(const MessageBox& box) override;
    void actIn(Form& window) override;
    std::optional<std::string> chooseFile(const FileRequest& request) override;
    void seeProgress(const Progress& progress) override { progress_.push_back(progress); }

private:
    struct WindowStep {
        std::string nameOrCaption;
        std::function<void(Form&)> action;
    };
    struct FileStep {
        std::optional<std::string> path;
    };
    using Step = std::variant<Box, WindowStep, FileStep>;

    static std::string describe(const Step& step);
    std::string expected() const;
    [[noreturn]] void fail(std::string message);

    std::deque<Step> script_;
    std::vector<ShownBox> boxes_;
    std::vector<std::string> windows_;
    std::vector<Progress> progress_;
    std::vector<std::string> failures_;
};

}  // namespace ui
