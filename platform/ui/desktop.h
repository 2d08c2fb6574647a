#pragma once
// The desktop, one per process: the user at it, the windows that are loaded and shown (each loaded
// form owns a window of win::windows(), which holds its caption, activation and topmost placement), the mouse pointer, message boxes, file dialogs, progress, and DoEvents,
// which runs what was posted to it and the timers that are due on win::clock(). Tests install a
// desktop of their own with ScopedDesktop and move a ManualClock to make timers fire.

#include "platform/ui/message_box.h"
#include "platform/ui/user.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class Form;

// Mouse pointers the system sets.
inline constexpr int vbDefault = 0;
inline constexpr int vbArrow = 1;
inline constexpr int vbHourglass = 11;

class Desktop {
public:
    explicit Desktop(User* user = nullptr);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Without a user, anything that needs one fails with UserFailure naming what was asked.
    User* user() const { return user_; }
    void setUser(User* user) { user_ = user; }
    // The title of a message box shown without one.
    const std::string& applicationTitle() const { return applicationTitle_; }
    void setApplicationTitle(std::string title) { applicationTitle_ = std::move(title); }

    int msgBox(MessageBox box);                                       // an answer the box offers
    std::optional<std::string> chooseFile(const FileRequest& request);
    void showProgress(const Progress& progress);

    // Runs the work posted so far, then every timer that is due, once each, earliest first.
    void doEvents();
    void post(std::function<void()> work);

    int mousePointer() const { return mousePointer_; }
    void setMousePointer(int pointer) { mousePointer_ = pointer; }

    Form* activeWindow() const { return active_; }
    std::vector<Form*> openWindows() const { return shown_; }   // shown, in the order last activated
    std::vector<Form*> loadedForms() const { return loaded_; }
    bool isModal(const Form& form) const;
    // A window kept above the others; the placement belongs to the form's window and ends with it.
    void setTopmost(const Form& form, bool topmost);
    bool isTopmost(const Form& form) const;

private:
    friend class Form;

    void formLoaded(Form& form);
    void formShown(Form& form, bool modal);
    void formHidden(Form& form);
    void formUnloaded(Form& form);
    void forget(Form& form);
    void closeWindow(Form& form);
    void activate(Form& form);
    User& requireUser(std::string_view need) const;

    User* user_;
    std::string applicationTitle_;
    int mousePointer_ = vbDefault;
    Form* active_ = nullptr;
    std::vector<Form*> loaded_;
    std::vector<Form*> shown_;
    std::vector<Form*> modal_;
    std::vector<std::function<void()>> posted_;
};

// The process's desktop: the one a ScopedDesktop installed, else one made on first use.
Desktop& desktop();

// Installs a fresh desktop for the life of a scope (a test), then puts the previous one back.
class ScopedDesktop {
public:
    explicit ScopedDesktop(User& user);
    ScopedDesktop();
    ~ScopedDesktop();
    ScopedDesktop(const ScopedDesktop&) = delete;
    ScopedDesktop& operator=(const ScopedDesktop&) = delete;

    Desktop& operator*() { return desktop_; }
    Desktop* operator->() { return &desktop_; }

private:
    Desktop desktop_;
    Desktop* previous_;
};

}  // namespace ui
