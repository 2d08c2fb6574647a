#pragma once
// New-mail processing: where the arrival pass and the toolbar's pass start. The passes over the
// Inbox come with mail tracking; until then a pass finds nothing to do.

#include "addin/addin_state.h"

#include "platform/outlook/session/application.h"

#include <functional>
#include <memory>

namespace addin {

using MailPassRunner = std::function<void(const std::shared_ptr<outlook::Application>&, MailPass)>;

// Runs one pass through the runner in place (processNewMail unless replaced).
void runMailPass(const std::shared_ptr<outlook::Application>& application, MailPass pass);
void processNewMail(const std::shared_ptr<outlook::Application>& application, MailPass pass);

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
