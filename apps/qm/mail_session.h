#pragma once
// One session of the mail client with the person at this terminal, as `qm outlook` and the
// everyday commands run it: the installation's profile, its add-ins loaded, the work done in the
// session, and the session ended as the client ends.

#include "apps/qm/options.h"
#include "apps/qm/outlook_actions.h"

#include "platform/ui/user.h"

#include <functional>
#include <string>
#include <vector>

namespace qm {

struct MailSessionRequest {
    bool yes = false;
    bool noWait = false;
    std::vector<std::string> answers;  // TEXT=BUTTON
    // Run with the person at the terminal before the client starts (whoever watches the person's
    // windows from the start puts itself between them and the desktop here).
    std::function<void(ui::User& person)> beforeStart{};
};

// Refuses an answer that is not TEXT=BUTTON as a usage error of --answer.
void inMailSession(const GlobalOptions& options, const MailSessionRequest& request,
                   const std::function<void(OutlookActionContext&)>& work);

}  // namespace qm
