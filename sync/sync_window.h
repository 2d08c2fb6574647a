#pragma once
// Form1, the synchroniser's progress window, and the state of one run that its passes share: the
// phase text, the item counter and the percentage bar; Cancel and the close box; the timers that
// keep the window on top and close it once the mail in hand is written; the questions, the template
// check, the contacts backup, the two passes and the last-run record.

#include "common/qm_quill.h"
#include "mailtrack/updt_mail.h"
#include "platform/outlook/forward.h"
#include "platform/runtime/error.h"
#include "platform/runtime/event.h"
#include "platform/ui/form.h"
#include "sync/sync_tally.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace outlook {
class Application;
class Namespace;
}  // namespace outlook

namespace ui {
class CommandButton;
class Label;
class SSPanel;
class Timer;
}  // namespace ui

namespace mailsync {

class SyncWindow : public ui::Form {
public:
    explicit SyncWindow(std::string title);
    ~SyncWindow() override;

    // The whole run: the window loaded, shown and activated; returns once the run has ended.
    void display();
    // The window unloaded when it is still open.
    void closeWindow();

    // For the passes.
    const std::string& title() const { return title_; }
    common::QMQuill& quill() { return quill_; }
    bool usable() const { return quill_.configurationUsable(); }
    void setUsable(bool usable) { quill_.setConfigurationUsable(usable); }
    void log(std::string_view line) const;
    void progress(int percent);
    void phase(const std::string& text);
    void itemCounter(const std::string& text);
    // Lets the person act (Cancel, the close box) and the timers tick.
    void yield();
    // A message box, with the window put below it meanwhile.
    int ask(const std::string& text, int style);
    // The pass's default folder, fetched under the offline mark.
    outlook::FolderPtr defaultFolder(int number);
    // Outlook has gone: the stage's line, the run closed.
    void outlookClosed(std::string_view procedure);
    // The question of Cancel: true when the person answers that the run is to stop.
    bool askToStop();
    // Close-up, window unloaded, stopped.
    void closeRun();
    // While a pass holds a batch of writes, a close-up leaves the database open; it closes when
    // the batch, committed, is let go.
    void holdDatabase();
    void releaseDatabase();

    bool stopped = false;
    bool finished = false;
    bool mailInProgress = false;
    bool offlineMark = false;
    // A backup check or backup runs: Cancel is disabled meanwhile.
    bool backupCheck = false;
    bool backupMade = false;
    int conflicts = 0;
    std::string dateFormat;
    std::shared_ptr<outlook::Application> application;
    std::shared_ptr<outlook::Namespace> nameSpace;
    std::shared_ptr<mailtrack::UpdtMail> tracker;
    SyncTally tally;

    ui::Label& progLabel;
    ui::Label& itemLabel;
    ui::SSPanel& progPanel;
    ui::CommandButton& cancelButton;

private:
    void loading();
    bool connect();
    void activate();
    void checkTemplates();
    bool askForBackup();
    // The Cancel button: true when the person confirmed stopping.
    bool cancel();
    void queryUnload(int& cancelIt, int reason);
    void unloadTick();
    void topmostTick();
    void setTopmost(bool on);
    void closeUp();
    void run();
    void showReport();
    void commonErrorLine(std::string_view place, const runtime::RuntimeError& error) const;
    // A stage of the window: no current record goes on, Outlook gone closes the run, another
    // error writes the common line (and whatever the stage adds).
    void stage(std::string_view place, const std::function<void()>& body,
               const std::function<void(const runtime::RuntimeError&)>& other = {});
    void deleteMarker() const;

    std::string title_;
    common::QMQuill quill_{common::Component::MailSync};
    bool closed_ = true;
    bool firstActivation_ = false;
    bool closeAllowed_ = false;
    bool closingUp_ = false;
    bool databaseHeld_ = false;
    bool databaseToClose_ = false;
    ui::Timer& topmostTimer_;
    ui::Timer& unloadTimer_;
    std::vector<runtime::Connection> connections_;

};

// The contacts backup: whether a ContactsBackup folder is there already (a failure clears the
// usable flag), and the backup made; false when it could not be made.
bool backupFolderExists(SyncWindow& window);
bool backupContacts(SyncWindow& window);

}  // namespace mailsync
