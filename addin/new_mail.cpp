/*
 * Runs one pass over the Inbox, either when new mail arrives or when a command asks for it.
 * runMailPass goes through a runner that can be replaced and is processNewMail by default.
 * processNewMail steps aside while another pass or a send is running; otherwise
 * NewMailHandler::run sets shared add-in state, shows a status window, opens the mail tracker and
 * hands the Inbox to processMailItems with callbacks that update the window. Each stage runs under
 * the step rules, and a stage that stops skips the stages after it. finish and the closing log
 * lines run whichever stage stopped.
 */
#include "addin/new_mail.h"

#include "addin/mail_pass.h"
#include "addin/mail_tracking.h"
#include "addin/startup_forms.h"

#include "platform/outlook/folder.h"
#include "platform/outlook/namespace.h"
#include "platform/runtime/error_policy.h"
#include "platform/runtime/skip.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_box.h"

#include <functional>
#include <string>
#include <utility>

namespace addin {

namespace {

// A line of 83 asterisks that frames the start and end banners in the mail log.
const std::string Stars(83, '*');
constexpr const char* ConflictMessage =
    "One or more items in the folder you synchronized do not match. To resolve the conflicts, open the items, and "
    "then try this operation again.";

// A function-local static, so runMailPass and ScopedMailPassRunner read and swap one shared
// runner, which starts as processNewMail on first use.
MailPassRunner& currentRunner() {
    static MailPassRunner runner = processNewMail;
    return runner;
}

// The status window of a pass: it stays up until the pass lets it close.
class MailStatusWindow : public StatusForm {
public:
    MailStatusWindow() {
        setCaption("Processing New mails");
        // Setting statusWindowLoaded here is how showStatusWindow learns whether load() actually
        // loaded the window.
        loaded_ = onLoad.connect([this] {
            addInState().statusWindowLoaded = true;
            progress(0);
            setStatus("");
        });
        // Refuses every close, including one by the person, until finish sets statusMayClose.
        closing_ = onQueryUnload.connect([](int& cancel, int) {
            if (!addInState().statusMayClose) cancel = 1;
        });
        unloaded_ = onUnload.connect([](int&) { addInState().statusWindowLoaded = false; });
    }

private:
    runtime::Connection loaded_, closing_, unloaded_;
};

// 3021 and 91 pass over the step, 438 and 424 are logged and passed over; any other error is
// logged and ends the handler.
runtime::ErrorPolicy newMailStepRules(const common::QMQuill& quill) {
    namespace err = runtime::err;
    return {.silent = {err::NoCurrentRecord, err::ObjectNotSet},
            .logged = {err::NotSupported, err::ObjectRequired},
            .others = runtime::Unnamed::LogAndStop,
            .log = [&quill](const runtime::RuntimeError& error) {
                // The log line carries the error number and description, so skipped and stopping
                // errors can be traced afterwards.
                quill.writeMailLog("ERROR : Procedure : outApp_Events_NewMail (Outlook AddIn) : ErrNo(" +
                                   std::to_string(error.number()) + ") : + ErrDesc(" + error.description() + ")");
            }};
}

// outlApp_Events_NewMail, from the start of a pass to its end.
class NewMailHandler {
public:
    // The log callback in stepRules_ and quill_ both refer to the caller's quill, so it must
    // outlive the handler.
    NewMailHandler(const std::shared_ptr<outlook::Application>& application, const common::QMQuill& quill,
                   MailPass pass)
        : application_(application), quill_(quill), pass_(pass), stepRules_(newMailStepRules(quill)) {}

    void run();

private:
    void log(std::string_view line) const { quill_.writeMailLog(line); }
    // False when the handler goes straight to its end.
    bool step(const std::function<void()>& body) const { return !runtime::runStep(stepRules_, body).stopped; }
    void showStatusWindow();
    void processInbox();
    void finish();

    std::shared_ptr<outlook::Application> application_;
    const common::QMQuill& quill_;
    MailPass pass_;
    MailStatusWindow status_;
    // Assigned only when the tracker step succeeds; finish closes it under skipErrors in either
    // case.
    MailTracker tracker_;
    UnstoredAttachments unstored_;
    MailPassTally tally_;
    const runtime::ErrorPolicy stepRules_;
};

void NewMailHandler::showStatusWindow() {
    auto& state = addInState();
    // Cleared before load so that only this load's onLoad can set it; if it stays false, the
    // window is unloaded and the pass goes on without it.
    state.statusWindowLoaded = false;
    status_.load();
    if (state.statusWindowLoaded) {
        // Set before showing so that the QueryUnload handler keeps the modeless window up for the
        // whole pass.
        state.statusMayClose = false;
        status_.show(ui::vbModeless);
    } else {
        status_.unload();
    }
    status_.progress(0);
}

void NewMailHandler::processInbox() {
    auto& state = addInState();
    // markOnly is true only for an arrival pass while deferArrivals is set; for example, a Command
    // pass records mail whatever deferArrivals holds.
    MailPassContext context{.kind = pass_,
                            .markOnly = pass_ == MailPass::Arrival && state.deferArrivals,
                            .quill = quill_,
                            .tracker = tracker_.get(),
                            .unstored = &unstored_,
                            .tally = &tally_,
                            .showStatus = [this](const std::string& text) {
                                // Errors are skipped because the window may never have loaded, and
                                // a failed status update must not stop the pass.
                                runtime::skipErrors([&] { status_.setStatus(text); });
                            },
                            .showProgress = [this](int percent) {
                                runtime::skipErrors([&] { status_.progress(percent); });
                            }};
    const auto inbox = application_->getNamespace("MAPI")->getDefaultFolder(outlook::DefaultFolder::Inbox);
    processMailItems(inbox, std::move(context));
}

void NewMailHandler::run() {
    auto& state = addInState();
    // Conflict state is reset at the start, and newMailRunning makes processNewMail refuse any
    // pass that starts while this one runs.
    state.conflictMessageAllowed = true;
    state.conflictCount = 0;
    state.newMailRunning = true;
    ui::desktop().setMousePointer(ui::vbHourglass);
    log(Stars);
    log("*************************Start  : outApp_Events_NewMail*******************");
    log(Stars);

    if (step([&] { showStatusWindow(); })) {
        // An unusable configuration skips the tracker and the Inbox but still goes through finish
        // and the end banner.
        if (!quill_.configurationUsable()) {
            ui::desktop().setMousePointer(ui::vbDefault);
            state.newMailRunning = false;
        } else if (step([&] { tracker_ = openMailTracker(); })) {
            step([&] { processInbox(); });
        }
    }
    finish();

    log(Stars);
    log("*************************End : outApp_Events_NewMail*******************");
    log(Stars);
    state.newMailRunning = false;
    // Cleared after every pass, so the next pass does not count as one run from the button.
    state.mailRunFromButton = false;
    ui::desktop().setMousePointer(ui::vbDefault);
}

void NewMailHandler::finish() {
    auto& state = addInState();
    // Must come before unload, or the QueryUnload handler would cancel it.
    state.statusMayClose = true;
    runtime::skipErrors([&] {
        if (status_.isLoaded()) status_.unload();
    });
    runtime::skipErrors([&] { closeMailTracker(tracker_); });
    // Reported once per pass, and only when at least one conflict was counted and the message is
    // still allowed.
    if (state.conflictMessageAllowed && state.conflictCount > 0) {
        ui::msgBox(ConflictMessage, ui::vbInformation, state.productTitle);
    }
    // The mail is recorded without them; the person must hear it, not only the log.
    if (!unstored_.empty()) {
        log(unstored_.summary());
        ui::msgBox(unstored_.summary(), ui::vbExclamation, state.productTitle);
    }
    state.conflictCount = 0;
    state.conflictMessageAllowed = true;
    // The pass's counts are copied into shared state for whatever reads them after the pass.
    state.lastPass = tally_;
}

}  // namespace

void runMailPass(const std::shared_ptr<outlook::Application>& application, const common::QMQuill& addinQuill,
                 MailPass pass) {
    currentRunner()(application, addinQuill, pass);
}

void processNewMail(const std::shared_ptr<outlook::Application>& application, const common::QMQuill& addinQuill,
                    MailPass pass) {
    const auto& state = addInState();
    // Returns silently, with nothing logged or shown, while a pass or a send is running or when
    // there is no application.
    if (state.newMailRunning || state.sending) return;
    if (!application) return;
    NewMailHandler(application, addinQuill, pass).run();
}

// std::exchange installs the new runner and keeps the old one, which the destructor puts back;
// nested scopes therefore restore in reverse order.
ScopedMailPassRunner::ScopedMailPassRunner(MailPassRunner runner) : previous_(std::exchange(currentRunner(), std::move(runner))) {}

ScopedMailPassRunner::~ScopedMailPassRunner() { currentRunner() = std::move(previous_); }

}  // namespace addin
