#include "addin/new_mail.h"

namespace addin {

namespace {

MailPassRunner& currentRunner() {
    static MailPassRunner runner = processNewMail;
    return runner;
}

}  // namespace

void runMailPass(const std::shared_ptr<outlook::Application>& application, const common::QMQuill& addinQuill,
                 MailPass pass) {
    auto& state = addInState();
    if (state.newMailRunning) return;
    state.newMailRunning = true;
    struct Done {
        ~Done() { addInState().newMailRunning = false; }
    } done;
    currentRunner()(application, addinQuill, pass);
}

void processNewMail(const std::shared_ptr<outlook::Application>&, const common::QMQuill&, MailPass) {}

ScopedMailPassRunner::ScopedMailPassRunner(MailPassRunner runner) : previous_(std::exchange(currentRunner(), std::move(runner))) {}

ScopedMailPassRunner::~ScopedMailPassRunner() { currentRunner() = std::move(previous_); }

}  // namespace addin
