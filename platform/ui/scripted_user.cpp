/*
 * Plays the user at the desktop from a queue of expected steps: message boxes with their answers,
 * windows with an action to run in them, and file dialogs with a path or a cancel. Each box,
 * window or file request must match the step at the front of the queue, which is then consumed.
 * Any mismatch is recorded and thrown as a ScriptFailure. verifyDone reports the recorded failures
 * together with any steps that were never reached.
 */
#include "platform/ui/scripted_user.h"
#include "platform/runtime/text.h"

#include "platform/ui/detail/names.h"
#include "platform/ui/form.h"
#include "platform/ui/user_failure.h"

namespace ui {

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Builds a box from the button bits alone so buttonsText can be reused: vbYesNo gives "Yes/No".
std::string buttonsOf(int buttons) { return buttonsText(MessageBox{{}, {}, buttons}); }

}  // namespace

ScriptedUser& ScriptedUser::expectBox(std::string text, int answer) {
    // A caption or buttons left unset are not checked.
    return expectBox(Box{std::move(text), answer, std::nullopt, std::nullopt});
}

ScriptedUser& ScriptedUser::expectBox(Box box) {
    script_.emplace_back(std::move(box));
    return *this;
}

ScriptedUser& ScriptedUser::expectWindow(std::string nameOrCaption, std::function<void(Form&)> action) {
    script_.emplace_back(WindowStep{std::move(nameOrCaption), std::move(action)});
    return *this;
}

ScriptedUser& ScriptedUser::expectFile(std::string path) {
    script_.emplace_back(FileStep{std::move(path)});
    return *this;
}

ScriptedUser& ScriptedUser::expectFileCancelled() {
    script_.emplace_back(FileStep{std::nullopt});
    return *this;
}

std::string ScriptedUser::describe(const Step& step) {
    if (auto* box = std::get_if<Box>(&step)) return "the box " + quoted(box->text);
    if (auto* window = std::get_if<WindowStep>(&step)) return "the window " + quoted(window->nameOrCaption);
    // Anything that is neither a box step nor a window step is described as a file dialog.
    return "a file dialog";
}

std::string ScriptedUser::expected() const {
    return script_.empty() ? "nothing more" : describe(script_.front());
}

void ScriptedUser::fail(std::string message) {
    // The failure is recorded before it is thrown, so verifyDone still reports it even if the
    // exception is caught higher up.
    failures_.push_back(message);
    throw ScriptFailure(message);
}

int ScriptedUser::answer(const MessageBox& box) {
    // Recorded with answer 0 before any check, so a rejected box still appears in the list; the
    // answer is filled in only on success.
    boxes_.push_back(ShownBox{box.prompt, box.title, box.buttons(), box.icon(), 0});
    std::string shown = "the box " + quoted(box.prompt) + " (" + quoted(box.title) + ", " + buttonsOf(box.buttons()) + ")";
    auto* step = script_.empty() ? nullptr : std::get_if<Box>(&script_.front());
    // fail throws, so past this point step is never null.
    if (!step) fail("unexpected: " + shown + "; the script expected " + expected());
    if (step->text != box.prompt) fail("unexpected: " + shown + "; the script expected the box " + quoted(step->text));
    if (step->caption && *step->caption != box.title) {
        fail("the box " + quoted(box.prompt) + " has the caption " + quoted(box.title) + ", the script expected " +
             quoted(*step->caption));
    }
    if (step->buttons && *step->buttons != box.buttons()) {
        fail("the box " + quoted(box.prompt) + " offers " + buttonsOf(box.buttons()) + ", the script expected " +
             buttonsOf(*step->buttons));
    }
    // The scripted answer must be one that the box's buttons offer.
    if (!box.offers(step->answer)) {
        fail("the script answers " + quoted(answerName(step->answer)) + " to the box " + quoted(box.prompt) +
             ", which offers " + buttonsOf(box.buttons()));
    }
    int answer = step->answer;
    // The answer is copied out before pop_front destroys the step.
    script_.pop_front();
    boxes_.back().answer = answer;
    return answer;
}

void ScriptedUser::actIn(Form& window) {
    std::string shown = "the window " + quoted(window.name()) + " (" + quoted(window.caption()) + ")";
    auto* step = script_.empty() ? nullptr : std::get_if<WindowStep>(&script_.front());
    if (!step) fail("unexpected: " + shown + "; the script expected " + expected());
    // The window's name matches in any case, but its caption matches only exactly.
    if (!runtime::equalsNoCase(step->nameOrCaption, window.name()) && step->nameOrCaption != window.caption()) {
        fail("unexpected: " + shown + "; the script expected the window " + quoted(step->nameOrCaption));
    }
    // The action is moved out and the step popped before the action runs, so the boxes and windows
    // it opens meet the following steps.
    auto action = std::move(step->action);
    script_.pop_front();
    windows_.push_back(window.name());
    action(window);
}

std::optional<std::string> ScriptedUser::chooseFile(const FileRequest& request) {
    auto* step = script_.empty() ? nullptr : std::get_if<FileStep>(&script_.front());
    if (!step) fail("unexpected: the file dialog " + quoted(request.title) + "; the script expected " + expected());
    // std::nullopt stands for a cancelled dialog.
    auto path = step->path;
    script_.pop_front();
    return path;
}

void ScriptedUser::verifyDone() const {
    // The report lists the failures first, then each step that was never consumed.
    if (failures_.empty() && script_.empty()) return;
    std::string report;
    for (const auto& failure : failures_) report += (report.empty() ? "" : "\n") + failure;
    for (const auto& step : script_) report += (report.empty() ? "" : "\n") + ("never shown: " + describe(step));
    throw ScriptFailure(report);
}

}  // namespace ui
