#pragma once
// New-mail processing: the handler of the client's NewMail, also run by start-up and by the
// toolbar's command. After start-up the arrival pass (NewMail) only marks unread mail for later;
// the command pass records unread and marked mail against the accounts and contacts its sender
// names, and leaves it unread.

#include "addin/addin_state.h"

#include "common/qm_quill.h"
#include "platform/outlook/session/application.h"

#include <functional>
#include <memory>

namespace addin {

// addinQuill is the add-in's own foundation: its usable flag, data drive and mail log.
using MailPassRunner =
    std::function<void(const std::shared_ptr<outlook::Application>&, const common::QMQuill& addinQuill, MailPass)>;

// Runs one pass through the runner in place (processNewMail unless replaced).
void runMailPass(const std::shared_ptr<outlook::Application>& application, const common::QMQuill& addinQuill,
                 MailPass pass);
// The handler: stands aside while another pass or a send runs, shows the status window, walks the
// Inbox and tells of items met in conflict. Nothing is raised.
void processNewMail(const std::shared_ptr<outlook::Application>& application, const common::QMQuill& addinQuill,
                    MailPass pass);

// Replaces the runner for the life of the object (tests watch the passes through it).
class ScopedMailPassRunner {
public:
    explicit ScopedMailPassRunner(MailPassRunner runner);
    ~ScopedMailPassRunner();
    ScopedMailPassRunner(const ScopedMailPassRunner&) = delete;
    ScopedMailPassRunner& operator=(const ScopedMailPassRunner&) = delete;

private:
    MailPassRunner previous_;
};

}  // namespace addin
