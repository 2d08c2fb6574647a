/*
 * Runs one piece of work inside a mail client session for the person at the terminal.
 * inMailSession builds its state in a fixed order: answers, installation scope, terminal user,
 * desktop, creatable session classes, then the optional beforeStart hook. It then starts the
 * session, refuses to go on if any add-in reported a problem, runs the work against standard
 * output and ends the session. Failures become UserError for the caller to print.
 */
#include "apps/qm/mail_session.h"

#include "apps/qm/printable/printable.h"
#include "apps/qm/required_installation.h"

#include "platform/outlook/session/session_user.h"
#include "platform/runtime/error.h"
#include "platform/ui/desktop.h"
#include "apps/qm/terminal_answers.h"
#include "platform/ui/terminal_user.h"
#include "platform/ui/user_failure.h"
#include "platform/win/installation.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

namespace qm {

namespace {

// Every add-in problem not told yet; how many there are now.
std::size_t tellAddInProblems(const outlook::Application& application, std::size_t told) {
    const auto& problems = application.addIns().problems();
    // Starting at told prints only the problems reported since the previous call, so each problem
    // is printed once.
    for (std::size_t i = told; i < problems.size(); ++i) std::cerr << "qm: " << printable(problems[i]) << "\n";
    return problems.size();
}

outlook::WhenProfileInUse whenProfileInUse(const MailSessionRequest& request) {
    // Waits by default. The callback announces the wait on standard error, and endl flushes the
    // message so it shows at once.
    return {.wait = !request.noWait, .waiting = [](const std::string& profile) {
                std::cerr << "qm: another mail session is using the profile \"" << printable(profile)
                          << "\"; waiting for it to end (--no-wait refuses instead)" << std::endl;
            }};
}

}  // namespace

void inMailSession(const GlobalOptions& options, const MailSessionRequest& request,
                   const std::function<void(OutlookActionContext&)>& work) {
    ui::TerminalOptions terminalOptions = answeringOptions(request.answers, "TEXT=BUTTON");
    terminalOptions.yes = request.yes;
    const InstalledProfile installed = requireInstallation(options);
    const std::string& profile = installed.profile;
    win::ScopedInstallation scope(installed.installation);
    ui::TerminalUser person(terminalOptions, ui::Terminal::standard());
    ui::ScopedDesktop desktop(person);
    makeSessionClassesCreatable(profile);
    // The hook runs after the desktop exists and before the session starts.
    if (request.beforeStart) request.beforeStart(person);

    outlook::SessionOptions sessionOptions;
    sessionOptions.profile = profile;
    sessionOptions.whenProfileInUse = whenProfileInUse(request);
    outlook::SessionUser user(sessionOptions);
    try {
        std::shared_ptr<outlook::Application> application;
        try {
            application = user.startSession();
        } catch (const runtime::RuntimeError& error) {
            // Only a profile-in-use refusal under --no-wait gets the friendlier message; any other
            // error, or the same error while waiting is on, propagates.
            if (error.number() != runtime::err::PermissionDenied || !request.noWait) throw;
            throw UserError("the profile \"" + profile +
                            "\" is in use by another mail session; without --no-wait qm waits for it to end");
        }
        // Without its add-ins the session would send and receive mail that nothing records.
        const std::size_t told = tellAddInProblems(*application, 0);
        // Any add-in problem at start ends the session before the work runs.
        if (told > 0) {
            user.endSession();
            throw UserError("an add-in of the installation did not start, so the session ended before its actions");
        }
        OutlookActionContext context{user, std::cout};
        work(context);
        // A session still open after the work is ended here; endSession returning false means a
        // client window was kept open.
        if (user.inSession() && !user.endSession()) {
            throw UserError("a window of the mail client was kept open; the session ended without it");
        }
        // A count above the one at start means an add-in failed during the work.
        if (tellAddInProblems(*application, told) > told) throw UserError("an add-in failed during the session");
    } catch (const ui::UserFailure& failure) {
        throw UserError(failure.what());
    }
}

}  // namespace qm
