/*
 * Holds the desktop's state: which forms are loaded, shown, active and modal, and the work posted
 * for DoEvents. Form reports its life through formLoaded, formShown, formHidden, formUnloaded and
 * forget, which keep these lists and the form's window in win::windows() in step. Anything that
 * needs a person goes through requireUser, which turns a missing user into a UserFailure.
 * desktop() returns the one a ScopedDesktop installed, and scopes nest by restoring the previous
 * pointer.
 */
#include "platform/ui/desktop.h"

#include "platform/ui/form.h"
#include "platform/ui/timer.h"
#include "platform/ui/user_control.h"
#include "platform/ui/user_failure.h"
#include "platform/win/window_table.h"

#include <algorithm>

namespace ui {

namespace {

// Set only by ScopedDesktop; while null, desktop() falls back to its own static instance.
Desktop* installed = nullptr;

// Recurses into user controls so timers placed inside them are found along with the form's own.
void collectTimers(const ControlSet& set, std::vector<Timer*>& timers) {
    for (Control* control : set.controls()) {
        if (auto* timer = dynamic_cast<Timer*>(control)) timers.push_back(timer);
        if (auto* inner = dynamic_cast<UserControl*>(control)) collectTimers(*inner, timers);
    }
}

template <class List, class T>
bool holds(const List& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

std::string windowTitle(const Form& form) { return form.caption().empty() ? form.name() : form.caption(); }

}  // namespace

Desktop::Desktop(User* user) : user_(user) {}

Desktop::~Desktop() = default;

Desktop& desktop() {
    // Made on first use and kept for the life of the process; it has no user, so anything needing
    // one fails.
    static Desktop fallback;
    return installed ? *installed : fallback;
}

// Remembers the desktop it replaces so the destructor can put it back; nested scopes restore in
// reverse order.
ScopedDesktop::ScopedDesktop(User& user) : desktop_(&user), previous_(installed) { installed = &desktop_; }
ScopedDesktop::ScopedDesktop() : desktop_(nullptr), previous_(installed) { installed = &desktop_; }
ScopedDesktop::~ScopedDesktop() { installed = previous_; }

User& Desktop::requireUser(std::string_view need) const {
    if (!user_) throw UserFailure("nobody is at the desktop to " + std::string(need));
    return *user_;
}

int Desktop::msgBox(MessageBox box) {
    if (box.title.empty()) box.title = applicationTitle_;
    int answer = requireUser("answer \"" + box.prompt + "\"").answer(box);
    // An answer the box does not offer is a UserFailure listing the buttons, not a value handed
    // back.
    if (!box.offers(answer)) {
        throw UserFailure("the answer " + std::to_string(answer) + " is not a button of \"" + box.prompt + "\" (" +
                          buttonsText(box) + ")");
    }
    return answer;
}

std::optional<std::string> Desktop::chooseFile(const FileRequest& request) {
    return requireUser("choose a file in \"" + request.title + "\"").chooseFile(request);
}

void Desktop::showProgress(const Progress& progress) {
    // Without a user the progress is simply not shown, unlike the dialogs, which fail.
    if (user_) user_->seeProgress(progress);
}

void Desktop::post(std::function<void()> work) { posted_.push_back(std::move(work)); }

void Desktop::doEvents() {
    // The queue is swapped out first, so work posted while it runs waits for the next DoEvents.
    for (auto& work : std::exchange(posted_, {})) work();

    // Recomputed before each tick because a tick may unload a form or a user control holding
    // timers.
    auto liveTimers = [this] {
        std::vector<Timer*> timers;
        for (Form* form : loaded_) collectTimers(*form, timers);
        return timers;
    };
    // One clock reading for the whole pass, so a timer that restarts on its own tick is not due
    // again in it.
    std::int64_t now = Timer::clockMilliseconds();
    std::vector<Timer*> due;
    for (Timer* timer : liveTimers()) {
        if (auto at = timer->dueAt(); at && *at <= now) due.push_back(timer);
    }
    // Stable, so timers due at the same moment keep the order they were found in.
    std::stable_sort(due.begin(), due.end(), [](Timer* a, Timer* b) { return *a->dueAt() < *b->dueAt(); });
    for (Timer* timer : due) {
        // An earlier tick may have unloaded a window or stopped this timer.
        if (!holds(liveTimers(), timer)) continue;
        // Checked again because an earlier tick may have stopped or restarted this timer.
        if (auto at = timer->dueAt(); at && *at <= now) timer->fire();
    }
}

bool Desktop::isModal(const Form& form) const { return holds(modal_, &form); }

void Desktop::setTopmost(const Form& form, bool topmost) { win::windows().setTopmost(form.hWnd(), topmost); }

bool Desktop::isTopmost(const Form& form) const { return win::windows().isTopmost(form.hWnd()); }

void Desktop::formLoaded(Form& form) {
    if (!holds(loaded_, &form)) loaded_.push_back(&form);
    // A window exists only while the form is loaded; closeWindow destroys it and resets hWnd_.
    if (form.hWnd_ == win::NoWindow) form.hWnd_ = win::windows().create(form.caption_);
    std::vector<Timer*> timers;
    collectTimers(form, timers);
    // Loading restarts every timer on the form, so intervals count from the load.
    for (Timer* timer : timers) timer->restart();
}

void Desktop::activate(Form& form) {
    if (active_ == &form) return;
    active_ = &form;
    // Moving the form to the back keeps shown_ in the order last activated, which formHidden
    // relies on to pick the next window.
    std::erase(shown_, &form);
    shown_.push_back(&form);
    win::windows().activate(form.hWnd());
    form.onActivate.raise();
}

void Desktop::formShown(Form& form, bool modal) {
    if (!holds(shown_, &form)) shown_.push_back(&form);
    // Resize is raised only on the first show.
    if (!form.resizedOnce_) {
        form.resizedOnce_ = true;
        form.onResize.raise();
    }
    activate(form);
    if (form.visible() && !form.activeControl()) form.focusFirstControl();
    if (!modal) return;

    modal_.push_back(&form);
    struct EndModal {
        std::vector<Form*>& modal;
        Form* form;
        // Removes the form from modal_ however this method leaves, including by the UserFailure
        // below or an exception from actIn.
        ~EndModal() { std::erase(modal, form); }
    } endModal{modal_, &form};
    // A window that closed itself while it was activated needs nobody.
    if (form.visible()) requireUser("act in the window \"" + windowTitle(form) + "\"").actIn(form);
    // A modal window must be closed by the user's actions; one still visible afterwards is a
    // failure.
    if (form.visible()) {
        throw UserFailure("the window \"" + windowTitle(form) + "\" is still open after the user acted in it");
    }
}

void Desktop::formHidden(Form& form) {
    std::erase(shown_, &form);
    win::windows().deactivate(form.hWnd());
    if (active_ != &form) return;
    active_ = nullptr;
    // The most recently activated of the windows still shown becomes active.
    if (!shown_.empty()) activate(*shown_.back());
}

void Desktop::formUnloaded(Form& form) { closeWindow(form); }

void Desktop::closeWindow(Form& form) {
    std::erase(loaded_, &form);
    if (form.hWnd_ == win::NoWindow) return;
    // The caption lives in the window while the form is loaded, so it is read back before the
    // window is destroyed.
    form.caption_ = win::windows().text(form.hWnd_);
    win::windows().destroy(form.hWnd_);
    form.hWnd_ = win::NoWindow;
}

// Unlike formUnloaded, which only closes the window, this also drops the form from the shown and
// modal lists and the active slot.
void Desktop::forget(Form& form) {
    closeWindow(form);
    std::erase(shown_, &form);
    std::erase(modal_, &form);
    if (active_ == &form) active_ = nullptr;
}

}  // namespace ui
