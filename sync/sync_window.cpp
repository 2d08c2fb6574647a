/*
 * Drives one synchronisation run in a modeless progress window. Loading reads the configuration,
 * writes an existence line, connects to a running or new Outlook application and opens the
 * database. The first activation then asks the person to go on, checks the last-run record and the
 * templates, offers a contact backup, and runs the contact pass followed by the mail pass.
 * Cancelling, closing from the control menu and the unload timer all end in closeRun, which
 * releases timers, database, tracker, marker file and Outlook objects through closeUp. stage wraps
 * the steps so errors never leave the window.
 */
#include "sync/sync_window.h"

#include "common/directories.h"
#include "common/form_names.h"
#include "common/log_file.h"
#include "db/sql_text.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/session/application.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/format.h"
#include "platform/runtime/locale.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/skip.h"
#include "platform/runtime/text.h"
#include "platform/ui/buttons.h"
#include "platform/ui/colors.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_box.h"
#include "platform/ui/panel.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/timer.h"
#include "platform/win/clock.h"
#include "sync/contact_pass.h"
#include "sync/mail_pass.h"

#include <filesystem>

namespace mailsync {

namespace {

namespace err = runtime::err;

// Banner of 83 asterisks written around the start and end of a run in the log.
const std::string Stars(83, '*');
constexpr const char* OfflineMessage =
    "Microsoft outlook has not been configured to allow working in offline mode.  Please check the offline "
    "settings and then try this option.";
constexpr const char* UserSkipped = "User skipped the synchronisation routine (for Contacts and Mails)";
constexpr const char* ClosedDescription = "The remote server machine does not exist or is unavailable";

ui::Font tahoma() {
    ui::Font font;
    font.name = "Tahoma";
    font.size = 8.25;
    return font;
}

// The last-run record's value: the date, "~" and the time, with the user's separators.
std::string lastRunValue() {
    // Read once so the date part and the time part come from the same moment.
    const auto now = win::now();
    return runtime::format(now, "dd/mm/yyyy") + "~" + runtime::format(now, "hh:nn");
}

}  // namespace

// Function-local static: one tally for the whole process, created on first use and outliving every
// window.
SyncTally& lastSyncTally() {
    static SyncTally tally;
    return tally;
}

// Both timers start disabled. The topmost timer is switched on during activation and after
// questions. The unload timer is switched on only by a confirmed cancel while a mail is in
// progress.
SyncWindow::SyncWindow(std::string title)
    : ui::Form("Form1"),
      progLabel(addAt<ui::Label>("Prog__Lbl", 240, 240, 4800, 195)),
      itemLabel(addAt<ui::Label>("Item__Lbl", 240, 540, 4800, 195)),
      progPanel(addAt<ui::SSPanel>("Prog__Pnl", 240, 840, 5655, 375)),
      cancelButton(addAt<ui::CommandButton>("Command1", 2400, 1380, 1215, 375)),
      title_(std::move(title)),
      topmostTimer_(addAt<ui::Timer>("Topmost__Tmr", 0, 0, 0, 0)),
      unloadTimer_(addAt<ui::Timer>("Unld__Tmr", 0, 0, 0, 0)) {
    move(0, 0, 6210, 2220);
    setCaption("Orvak Synchronisation");
    progLabel.setFont(tahoma());
    progLabel.setAutoSize(true);
    progLabel.setCaption("Synchronising...");
    itemLabel.setFont(tahoma());
    itemLabel.setAutoSize(true);
    progPanel.setFloodType(ui::ssFloodLeftToRight);
    progPanel.setFloodShowPct(true);
    cancelButton.setCaption("Cancel");
    cancelButton.setFont(tahoma());
    cancelButton.setCancel(true);
    topmostTimer_.setInterval(500);
    topmostTimer_.setEnabled(false);
    unloadTimer_.setInterval(1);
    unloadTimer_.setEnabled(false);

    connections_.push_back(onLoad.connect([this] { loading(); }));
    connections_.push_back(cancelButton.onClick.connect([this] { cancel(); }));
    connections_.push_back(onQueryUnload.connect([this](int& cancelIt, int reason) { queryUnload(cancelIt, reason); }));
    // Unload closes up only once, and leaves alone a window already closed by closeUp or closeRun.
    connections_.push_back(onUnload.connect([this](int&) {
        if (!closed_) {
            closeUp();
            closed_ = true;
        }
    }));
    connections_.push_back(topmostTimer_.onTimer.connect([this] { topmostTick(); }));
    connections_.push_back(unloadTimer_.onTimer.connect([this] { unloadTick(); }));
}

SyncWindow::~SyncWindow() {
    if (isLoaded()) runtime::skipErrors([this] { unload(); });
}

void SyncWindow::log(std::string_view line) const { common::writeDatedLog(quill_.dataDrive(), "QM", line); }

void SyncWindow::progress(int percent) {
    // Out-of-range values show as 0 rather than being clamped to the nearest end: 120 displays 0%,
    // and so does -5.
    if (percent > 100) percent = 0;
    if (percent < 0) percent = 0;
    progPanel.setForeColor(percent < 50 ? ui::rgb(0, 0, 0) : ui::rgb(255, 255, 255));
    progPanel.setFloodPercent(percent);
}

void SyncWindow::phase(const std::string& text) { progLabel.setCaption(text); }

void SyncWindow::itemCounter(const std::string& text) { itemLabel.setCaption(text); }

void SyncWindow::yield() { ui::desktop().doEvents(); }

// Topmost is dropped and its timer paused so the message box can come to the front. The timer
// resumes only if the window is still loaded and not closed, so a question asked while closing
// does not revive it.
int SyncWindow::ask(const std::string& text, int style) {
    topmostTimer_.setEnabled(false);
    if (isLoaded()) setTopmost(false);
    const int answer = ui::msgBox(text, style, title_);
    if (isLoaded() && !closed_) topmostTimer_.setEnabled(true);
    return answer;
}

void SyncWindow::setTopmost(bool on) {
    if (isLoaded()) ui::desktop().setTopmost(*this, on);
}

// Re-asserts topmost every 500 ms; a failure stops the timer instead of raising out of the timer
// event.
void SyncWindow::topmostTick() {
    try {
        setTopmost(true);
    } catch (const runtime::RuntimeError&) {
        topmostTimer_.setEnabled(false);
    }
}

// offlineMark stays true when the lookup raises, so it records that the failure happened inside
// the folder lookup itself.
outlook::FolderPtr SyncWindow::defaultFolder(int number) {
    offlineMark = true;
    if (!nameSpace) runtime::raise(err::ObjectNotSet);
    auto folder = nameSpace->getDefaultFolder(static_cast<outlook::DefaultFolder>(number));
    offlineMark = false;
    return folder;
}

// The log line always carries the fixed description and number in its text, whatever error led
// here.
void SyncWindow::outlookClosed(std::string_view procedure) {
    log("Procedure : " + std::string(procedure) +
        "(Outlook sync) : Stopped synchronisation as Outlook closed : ErrDesc (" + ClosedDescription +
        ") : ErrNo (462)");
    setUsable(false);
    closeRun();
}

// closeUp runs first, so the unload handler then finds closed_ set and does not close up again.
// stopped is what run and askForBackup test after each pass returns.
void SyncWindow::closeRun() {
    closeUp();
    if (isLoaded()) runtime::skipErrors([this] { unload(); });
    stopped = true;
}

// While the database is held, closeUp only marks it for closing. releaseDatabase then performs the
// deferred close, so a pass that is using it does not lose it midway.
void SyncWindow::holdDatabase() { databaseHeld_ = true; }

void SyncWindow::releaseDatabase() {
    databaseHeld_ = false;
    if (!databaseToClose_) return;
    databaseToClose_ = false;
    quill_.closeDatabase();
}

void SyncWindow::commonErrorLine(std::string_view place, const runtime::RuntimeError& error) const {
    log("Event: " + std::string(place) + " Error Description " + error.description() + " Error " +
        std::to_string(error.number()));
}

// other runs only for errors that are neither ignored nor a lost server; no error is rethrown.
void SyncWindow::stage(std::string_view place, const std::function<void()>& body,
                       const std::function<void(const runtime::RuntimeError&)>& other) {
    try {
        body();
    } catch (const runtime::RuntimeError& error) {
        if (error.number() == err::NoCurrentRecord) return;
        if (error.number() == err::ServerUnavailable) {
            outlookClosed(place);
            return;
        }
        commonErrorLine(place, error);
        if (other) other(error);
    }
}

// A missing file or a failed removal is ignored, both through the error_code overload and through
// skipErrors.
void SyncWindow::deleteMarker() const {
    runtime::skipErrors([this] {
        std::error_code ignored;
        std::filesystem::remove(common::hostPath(quill_.dataDrive() + "\\QMSYNCH.TXT"), ignored);
    });
}

// closed_ is set before loading so that an unload during a failed load does not close up; loading
// clears it when it starts. activate runs the whole synchronisation, so display returns only after
// the run. It runs only if loading left the window usable.
void SyncWindow::display() {
    closed_ = true;
    setUsable(true);
    load();
    if (usable()) show(ui::vbModeless);
    if (usable()) activate();
}

void SyncWindow::closeWindow() {
    if (!closed_ && isLoaded()) runtime::skipErrors([this] { unload(); });
}

void SyncWindow::loading() {
    ui::desktop().setMousePointer(ui::vbHourglass);
    // Resets every run flag; firstActivation_ lets activate do its work just once per load.
    stopped = finished = mailInProgress = closeAllowed_ = backupCheck = backupMade = offlineMark = false;
    closed_ = false;
    firstActivation_ = true;
    bool connected = false;
    stage(
        "Form_Load",
        [&] {
            dateFormat = runtime::currentLocale().shortDate;
            if (dateFormat.empty()) dateFormat = "dd/mm/yyyy";
            // The existence line: a run was started here.
            quill_.readConfiguration();
            // The existence line is written only when a data drive is configured, and it goes to
            // its own file, not the dated log.
            if (!quill_.dataDrive().empty())
                common::appendLine(quill_.dataDrive() + "\\QMSYNCON.TXT", " : " + runtime::format(win::now(), "hh:nn:ss"));
            connected = connect();
            if (!connected) return;
            setTag("");
            show(ui::vbModeless);
            yield();
            ui::desktop().setMousePointer(ui::vbDefault);
        },
        [&](const runtime::RuntimeError&) { connected = false; });
    // Any failure to connect or load falls through to here. The Outlook objects are dropped, the
    // marker removed and the window made unusable, so display neither shows nor activates it.
    if (connected) return;
    ui::desktop().setMousePointer(ui::vbDefault);
    nameSpace.reset();
    application.reset();
    deleteMarker();
    setUsable(false);
    stopped = true;
}

// getObject attaches to a running application. A new one is created only when that fails with
// CannotCreateObject; other errors go to the outer handler and are logged. An object that is not
// an Application raises the same CannotCreateObject.
bool SyncWindow::connect() {
    try {
        runtime::ObjectPtr running;
        try {
            running = runtime::registry().getObject(outlook::ApplicationClassId);
        } catch (const runtime::RuntimeError& error) {
            if (error.number() != err::CannotCreateObject) throw;
            running = runtime::registry().createObject(outlook::ApplicationClassId);
        }
        application = std::dynamic_pointer_cast<outlook::Application>(running);
        if (!application) runtime::raise(err::CannotCreateObject);
        nameSpace = application->getNamespace("MAPI");
    } catch (const runtime::RuntimeError& error) {
        if (!quill_.dataDrive().empty())
            log("Error : Procedure : ConnectToOutPlusDB(Outlook Sync) :Active session of outlook was not found : "
                "ErrDesc(" +
                error.description() + ") : ErrNo(" + std::to_string(error.number()) + ")");
        setUsable(false);
        return false;
    }
    // Opening the database can make the window unusable, which ends the connection before the
    // start banner is logged.
    quill_.openDatabase();
    if (!usable()) return false;
    log("");
    log(Stars);
    log("**********************************Start : Procedure : ConnectToOutPlusDB***********");
    log(Stars);
    return true;
}

void SyncWindow::activate() {
    if (!firstActivation_) return;
    firstActivation_ = false;
    const auto activation = [&] {
        stopped = false;
        mailInProgress = false;
        topmostTimer_.setEnabled(true);
        setCaption(title_ + " Synchronization");

        if (ask("Synchronization enables creation and maintenance of the association between Contacts, Accounts and "
                "E-mails. This may take long time.  Do you wish to synchronize now?",
                ui::vbYesNo | ui::vbQuestion) == ui::vbNo) {
            log(UserSkipped);
            // A No here stops the run only if the person then confirms stopping inside cancel;
            // otherwise activation goes on.
            if (cancel()) return;
        }

        topmostTimer_.setEnabled(true);
        yield();
        const auto& database = quill_.database();
        if (!database) runtime::raise(err::ObjectNotSet);
        // A SYNC/DATETIME row is the last-run record that showReport writes, so finding one means
        // an earlier run completed.
        auto lastRun = database->CreateSnapshot("Select * from QMCONTROL where TYPE = 'SYNC' and CODE = 'DATETIME' ");
        if (!lastRun->Eof()) {
            lastRun->Close();
            if (ask("Contacts and mails have already been synchronised.  Do you wish to synchronise again?",
                    ui::vbYesNo | ui::vbQuestion) == ui::vbNo) {
                log(UserSkipped);
                // With finished set first, cancel closes the run at once without asking whether to
                // stop.
                finished = true;
                cancel();
                return;
            }
        } else {
            lastRun->Close();
        }

        checkTemplates();
        if (!usable()) {
            closeRun();
            ui::desktop().setMousePointer(ui::vbDefault);
            return;
        }
        if (!askForBackup()) return;
        run();
    };
    try {
        activation();
    } catch (const runtime::RuntimeError& error) {
        if (error.number() == err::NoCurrentRecord) return;
        if (error.number() == err::ServerUnavailable) {
            log("Procedure : Form_Activate(Outlook sync) : Stopped synchronisation as Outlook closed : ErrDesc (" +
                std::string(ClosedDescription) + ") : ErrNo (462)");
            setUsable(false);
            closeRun();
            return;
        }
        commonErrorLine("Form_Activate", error);
        if (error.number() == err::TypeMismatch) log("Outlook signon returned an empty recordset");
        setUsable(false);
    }
}

// A missing template is only reported and logged. The window becomes unusable, which stops
// activation, only when the check itself raises.
void SyncWindow::checkTemplates() {
    try {
        log("Start :  Procedure : ChkOFT");
        const std::string contactTemplate = quill_.dataDrive() + std::string(common::form::ContactTemplate);
        const std::string accountTemplate = quill_.dataDrive() + std::string(common::form::AccountTemplate);
        constexpr const char* Missing = "Essential file required to synchronise the contacts is not found. ";
        if (!std::filesystem::exists(common::hostPath(contactTemplate))) {
            ask(Missing, ui::vbCritical);
            log("Missing : Template needed to create Vizidaviva specific contact item was not found : " + contactTemplate);
        } else if (!std::filesystem::exists(common::hostPath(accountTemplate))) {
            ask(Missing, ui::vbCritical);
            log("Template needed to create Vizidaviva specific Account item was not found : " + accountTemplate);
        } else {
            log("End :  Procedure : ChkOFT");
        }
    } catch (const runtime::RuntimeError& error) {
        log("Error : procedure : ChkOFT : ErrDesc(" + error.description() + ") : ErrNo(" +
            std::to_string(error.number()) + ")");
        setUsable(false);
    }
}

// False when the run is not to go on.
bool SyncWindow::askForBackup() {
    std::size_t contacts = 0;
    // If the lookup fails, contacts stays 0 and the backup is skipped. The exception is a lost
    // server, which sets stopped and ends the run.
    stage("Form_Activate", [&] { contacts = defaultFolder(10)->items()->count(); });
    if (stopped) return false;
    if (contacts == 0) return true;
    const bool found = backupFolderExists(*this);
    if (!usable()) return false;
    if (found) return true;
    if (ask("Do you wish to take a backup of existing contacts?", ui::vbYesNo | ui::vbQuestion) == ui::vbNo) {
        log("User skipped the backing up of contacts");
        return true;
    }
    log("User selected to take a backup of existing contacts");
    topmostTimer_.setEnabled(true);
    // When backupContacts returns false, the generic error box is not shown. The run still stops
    // if the window became unusable.
    const bool offline = !backupContacts(*this);
    if (stopped) return false;
    if (usable()) return true;
    if (!offline) ask("Error occurred during synchronization.", ui::vbCritical);
    log("Some error occured during creation of ContactsBackup folder or transferring contacts");
    return false;
}

bool SyncWindow::askToStop() {
    return ask("Complete synchronization of Contacts and Mails with " + title_ +
                   " is needed in order to leverage full functionality of the software.  Do you still wish to stop "
                   "the process?",
               ui::vbYesNo | ui::vbQuestion) == ui::vbYes;
}

// Returns true when the run is to stop. After a finished run it closes at once. Otherwise it asks;
// on yes it closes now, or, with a mail in progress, starts the unload timer so closing waits for
// that mail. On no it restores the flags and re-enables the button.
bool SyncWindow::cancel() {
    bool stop = false;
    stage("Command1_Click", [&] {
        cancelButton.setEnabled(false);
        if (finished) {
            if (!tally.completed) tally.stoppedByUser = true;
            closeRun();
            stop = true;
            return;
        }
        setTopmost(false);
        yield();
        if (askToStop()) {
            stop = true;
            tally.stoppedByUser = true;
            closeAllowed_ = true;
            log("User skipped the synchronisation routine (for Contacts and Mails) by taking a cancel.");
            if (mailInProgress) {
                topmostTimer_.setEnabled(true);
                log("Procedure : Command1_Click : About to rollback");
                unloadTimer_.setEnabled(true);
            } else {
                log("Procedure : Command1_Click : No need to rollback");
                closeRun();
            }
            return;
        }
        closeAllowed_ = false;
        topmostTimer_.setEnabled(true);
        setTopmost(true);
        stopped = false;
        tally.stoppedByUser = false;
        cancelButton.setEnabled(true);
        yield();
    });
    return stop;
}

// Only a close from the control menu is handled. While the button is enabled or no backup check is
// under way, the close becomes the cancel question. In every other case (button disabled during
// the backup check) the close is refused.
void SyncWindow::queryUnload(int& cancelIt, int reason) {
    if (reason != ui::vbFormControlMenu) return;
    if (cancelButton.enabled() || !backupCheck) {
        if (stopped || closeAllowed_) return;
        if (!cancel()) cancelIt = 1;
        // A confirmed stop closes the window itself (now, or after the mail in hand).
        else if (isLoaded() && !closed_) cancelIt = 1;
        return;
    }
    cancelIt = 1;
}

// Ticks every interval until the mail in hand ends, then closes the run. On error it still closes
// the run, with the window marked unusable.
void SyncWindow::unloadTick() {
    if (mailInProgress) return;
    try {
        unloadTimer_.setEnabled(false);
        closeRun();
    } catch (const runtime::RuntimeError& error) {
        log("Error : Procedure : Unld__Tmr_Timer : ErrNo(" + std::to_string(error.number()) + ") : ErrDesc(" +
            error.description() + ")");
        setUsable(false);
        closeRun();
    }
}

// closingUp_ blocks re-entry, since yield can let events start a second close. Errors other than a
// lost server are swallowed. A lost server drops the Outlook objects that the normal path would
// have reset.
void SyncWindow::closeUp() {
    if (closingUp_) return;
    closingUp_ = true;
    ui::desktop().setMousePointer(ui::vbHourglass);
    closed_ = true;
    try {
        topmostTimer_.setEnabled(false);
        unloadTimer_.setEnabled(false);
        setTopmost(false);
        yield();
        if (databaseHeld_) databaseToClose_ = true;
        else quill_.closeDatabase();
        tracker.reset();
        deleteMarker();
        nameSpace.reset();
        application.reset();
    } catch (const runtime::RuntimeError& error) {
        if (error.number() == err::ServerUnavailable) {
            nameSpace.reset();
            application.reset();
            setUsable(false);
        }
    }
    ui::desktop().setMousePointer(ui::vbDefault);
    closed_ = true;
    stopped = true;
    closingUp_ = false;
}

// Each pass is followed by a stopped check, because a pass can end the run through closeRun. The
// mail pass runs only if the contact pass left the window usable. Only a completed mail pass
// reaches the report.
void SyncWindow::run() {
    stage("Timer1_Timer", [&] {
        log("");
        log("Synchronisation tool");
        log("Start : Timer1_Timer");
        progress(0);
        phase("Synchronising folders...");
        tally.ran = true;
        if (!stopped) synchroniseContacts(*this);
        if (stopped) return;
        if (usable()) {
            progress(100);
            progress(0);
            phase("Synchronising mails from Outlook to " + title_ + " database...");
            if (!stopped) synchroniseMails(*this);
            if (stopped) return;
            finished = true;
            phase("Synchronization completed");
            ui::desktop().setMousePointer(ui::vbDefault);
            setTopmost(false);
            if (backupMade)
                ask("Existing contacts have been backed up in folder ContactsBackup in the Contacts folder",
                    ui::vbInformation);
            showReport();
        } else {
            log("Error Occurred during synchronisation of Contacts.  So aborting the synchronisation process.");
        }
        mailInProgress = false;
        closeRun();
    });
    ui::desktop().setMousePointer(ui::vbDefault);
}

// Updates the existing SYNC/DATETIME row or adds one. tally.completed is set only after Update
// succeeds, because an error leaves the stage before that line.
void SyncWindow::showReport() {
    stage("Show_Report", [&] {
        const auto& database = quill_.database();
        if (!database) runtime::raise(err::ObjectNotSet);
        auto row = database->CreateDynaset("select * from qmControl where TYPE = 'SYNC' and CODE = 'DATETIME'");
        if (!row->Eof()) {
            row->MoveFirst();
            row->Edit();
        } else {
            row->AddNew();
            (*row)["TYPE"] = std::string("SYNC");
            (*row)["CODE"] = std::string("DATETIME");
        }
        (*row)["VALUE"] = lastRunValue();
        row->Update();
        row->Close();
        tally.completed = true;
        log(Stars);
        log(Stars);
    });
}

}  // namespace mailsync
