// qm sync: the bulk synchroniser run as the File menu runs it, in a mail session. Its window is a
// progress bar on standard error, its questions prompts, Ctrl-C its Cancel button; at the end one
// summary of what it did.

#include "apps/qm/commands.h"
#include "apps/qm/mail_session.h"

#include "platform/outlook/session/session_user.h"
#include "platform/runtime/text.h"
#include "platform/ui/desktop.h"
#include "platform/ui/form.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/static_controls.h"
#include "sync/sync_tally.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

namespace qm {

namespace {

// Compared whole with the prompt, so only this exact question is answered by --backup or
// --no-backup.
constexpr std::string_view BackupQuestion = "Do you wish to take a backup of existing contacts?";
constexpr std::string_view MenuCommand = "Synchronise with Quillmark";

// Set by the signal handler and cleared by the progress callback; atomic because the two run in
// different contexts.
std::atomic<bool> interrupted{false};

// The first Ctrl-C is the Cancel button; a second one before the run has seen it ends qm at once.
extern "C" void onInterrupt(int) {
    // exchange returns the earlier value, so a second Ctrl-C that comes before the flag was
    // cleared restores the default action and raises SIGINT again to end the process.
    if (interrupted.exchange(true)) {
        std::signal(SIGINT, SIG_DFL);
        std::raise(SIGINT);
    }
}

// Ctrl-C presses Cancel while the run lasts; the default comes back afterwards.
class InterruptAsCancel {
public:
    InterruptAsCancel() { previous_ = std::signal(SIGINT, onInterrupt); }
    // If installing the handler failed, SIG_ERR was stored, and the default action is put back
    // instead of it.
    ~InterruptAsCancel() { std::signal(SIGINT, previous_ == SIG_ERR ? SIG_DFL : previous_); }
    InterruptAsCancel(const InterruptAsCancel&) = delete;
    InterruptAsCancel& operator=(const InterruptAsCancel&) = delete;

private:
    void (*previous_)(int) = SIG_DFL;
};

// The first open window named "Form1" is taken as the progress window; nullptr when none is open.
ui::Form* progressWindow() {
    for (ui::Form* window : ui::desktop().openWindows()) {
        if (window->name() == "Form1") return window;
    }
    return nullptr;
}

// Empty when the control is missing or is not a Label.
std::string caption(const ui::Form& window, const char* label) {
    const auto* control = window.find(label);
    const auto* shown = dynamic_cast<const ui::Label*>(control);
    return shown ? shown->caption() : std::string();
}

// "Item#: 12/340" as numbers.
std::optional<std::pair<std::size_t, std::size_t>> itemCounter(const std::string& text) {
    std::size_t done = 0, total = 0;
    // Both numbers must parse: "Item#: 12/340" gives (12, 340), while text without a counter gives
    // nullopt.
    if (std::sscanf(text.c_str(), "Item#: %zu/%zu", &done, &total) != 2) return std::nullopt;
    return std::make_pair(done, total);
}

// The stretch of the run a line of progress belongs to: the rate is measured over it.
std::string stretchOf(const std::string& phase) {
    // rfind(x, 0) == 0 tests for a prefix. The sent-mail prefixes are checked before the shorter
    // "Synchronising mail", which would match them too.
    if (phase.rfind("Updating ", 0) == 0) return "Synchronising contacts";
    if (phase.rfind("Synchronising mail sent to", 0) == 0 || phase.rfind("Synchronising mails from the Sent", 0) == 0)
        return "Synchronising sent mails";
    if (phase.rfind("Synchronising mail", 0) == 0 || phase.rfind("Storing attachment", 0) == 0)
        return "Synchronising mails";
    return phase;
}

// The person at the terminal, watching the progress window: its phase, item counter and bar drawn
// as a progress line; the backup question answered by --backup or --no-backup when given.
class WatchingTheRun : public ui::User {
public:
    WatchingTheRun(ui::User& person, std::optional<bool> backup) : person_(person), backup_(backup) {}

    int answer(const ui::MessageBox& box) override {
        // Only when a backup option was given and the prompt matches; every other question reaches
        // the person.
        if (backup_ && box.prompt == BackupQuestion) {
            std::cout << box.prompt << " " << (*backup_ ? "Yes" : "No") << "\n";
            return *backup_ ? ui::vbYes : ui::vbNo;
        }
        return person_.answer(box);
    }
    void actIn(ui::Form& window) override { person_.actIn(window); }
    std::optional<std::string> chooseFile(const ui::FileRequest& request) override { return person_.chooseFile(request); }
    void seeProgress(const ui::Progress& progress) override {
        // Checked at each progress report, so a Ctrl-C takes effect at the next report the run
        // makes.
        pressCancelOnInterrupt();
        const ui::Form* window = progressWindow();
        if (!window) return person_.seeProgress(progress);
        const std::string phase = caption(*window, "Prog__Lbl");
        // With a counter the bar counts items under the stretch's label; without one the phase, or
        // the report's title when no phase is shown, goes to the person as a plain progress line.
        if (const auto counter = itemCounter(caption(*window, "Item__Lbl"))) {
            ui::standardProgressBar().count(stretchOf(phase) + " Item#:", counter->first, counter->second);
        } else {
            person_.seeProgress({phase.empty() ? progress.title : phase, progress.percent});
        }
    }

private:
    // Between two items, as a person's click would come.
    void pressCancelOnInterrupt() {
        // Clearing the flag here means a later Ctrl-C is again taken as Cancel instead of ending
        // qm.
        if (!interrupted.exchange(false)) return;
        // Posted to the desktop rather than clicked inside this report; the window is looked up
        // again when the click runs, and nothing is clicked if it has closed by then.
        ui::desktop().post([] {
            if (ui::Form* window = progressWindow()) window->control("Command1").click();
        });
    }

    ui::User& person_;
    std::optional<bool> backup_;
};

std::string summary(const mailsync::SyncTally& tally, double seconds) {
    std::ostringstream text;
    int skipped = 0;
    // The total over every skip reason; the per-reason breakdown follows only when it is above
    // zero.
    for (const auto& [reason, count] : tally.mailsSkipped) skipped += count;
    text << "Contacts: " << tally.contactsAdded << " added, " << tally.contactsUpdated << " updated, "
         << tally.contactsSkipped << " skipped; accounts created: " << tally.accountsCreated << "\n";
    text << "Mails: " << tally.mailsRecorded << " recorded, " << skipped << " skipped";
    if (skipped > 0) {
        text << " (";
        bool first = true;
        for (const auto& [reason, count] : tally.mailsSkipped) {
            text << (first ? "" : ", ") << count << " " << reason;
            first = false;
        }
        text << ")";
    }
    text << "\nConflicts: " << tally.conflicts << "\n";
    // Fixed with one decimal, so 12.345 seconds prints as "12.3 s".
    text.precision(1);
    text << std::fixed << "Time: " << seconds << " s\n";
    return text.str();
}

struct SyncRequest {
    bool yes = false;
    bool backup = false;
    bool noBackup = false;
    std::vector<std::string> answers;
};

void runSync(const SyncRequest& request, const GlobalOptions& options) {
    // Reset first, so the flags read after the session describe this run alone.
    mailsync::lastSyncTally() = mailsync::SyncTally{};
    std::optional<bool> backup;
    // The CLI forbids giving both flags; with neither, backup stays empty and the question goes to
    // the person.
    if (request.backup) backup = true;
    if (request.noBackup) backup = false;
    const auto started = std::chrono::steady_clock::now();
    // Owned here and created only when the session calls watch with its person, which it wraps.
    std::unique_ptr<WatchingTheRun> watching;
    // Declared before the session, so Ctrl-C acts as Cancel for the whole run and the earlier
    // handler returns when runSync ends, whether it returns or throws.
    InterruptAsCancel interrupts;
    const auto watch = [&](ui::User& person) {
        watching = std::make_unique<WatchingTheRun>(person, backup);
        ui::desktop().setUser(watching.get());
    };
    // If the start after installation already showed the synchroniser, the tally says so and the
    // menu command is not clicked a second time.
    inMailSession(options, {.yes = request.yes, .noWait = false, .answers = request.answers, .beforeStart = watch},
                  [&](OutlookActionContext& context) {
                      // The first start after installation runs the synchroniser itself.
                      if (!mailsync::lastSyncTally().displayed) context.user.click(MenuCommand);
                  });
    // The bar is ended before the summary is written, so the two do not mix on the terminal.
    ui::standardProgressBar().end();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const auto& tally = mailsync::lastSyncTally();
    // The outcomes are checked in order: never shown, cancelled before anything ran, completed,
    // stopped by the user, and otherwise failed. The summary is printed for the last three.
    if (!tally.displayed) throw UserError("the synchroniser could not be started in the mail session");
    if (!tally.ran && tally.stoppedByUser) {
        std::cout << "Synchronisation skipped: nothing was changed\n";
        return;
    }
    std::cout << summary(tally, seconds);
    if (tally.completed) return;
    if (tally.stoppedByUser)
        throw UserError("the synchronisation was stopped before its end; what was done is kept, and qm sync takes up "
                        "the rest");
    throw UserError("the synchronisation could not finish; its log on the data drive tells why");
}

}  // namespace

void defineSyncCommand(CLI::App& command, const GlobalOptions& options) {
    // Shared by the option bindings and the callback, so the parsed values outlive this function.
    auto request = std::make_shared<SyncRequest>();
    command.add_flag("--yes", request->yes, "Answer Yes to every question");
    auto* backup = command.add_flag("--backup", request->backup, "Back the contacts up into ContactsBackup first");
    auto* noBackup = command.add_flag("--no-backup", request->noBackup, "Take no backup of the contacts");
    // excludes makes giving both --backup and --no-backup a parse error.
    backup->excludes(noBackup);
    command.add_option("--answer", request->answers, "Answer a question: TEXT=BUTTON (TEXT is part of its prompt)");
    command.footer("Brings every contact and every mail of the Inbox tree and Sent Items into the database, as the "
                   "File menu's Synchronise with Quillmark does. Ctrl-C is the Cancel button: after the question, the "
                   "mail in hand is finished first. qm import mail DIR && qm sync --yes brings a mailbox in.");
    command.callback([request, &options] { runSync(*request, options); });
}

}  // namespace qm
