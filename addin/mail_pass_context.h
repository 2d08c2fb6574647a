#pragma once
// What the steps of one new-mail pass share: the kind of pass, the folder walked, the tracking
// object, the windows it reports to, and the rules by which a failing step is passed over.

#include "addin/addin_state.h"
#include "addin/mail_pass_tally.h"
#include "addin/mail_tracking.h"

#include "common/qm_quill.h"
#include "mailtrack/updt_mail.h"
#include "platform/runtime/error_policy.h"

#include <functional>
#include <string>
#include <string_view>

namespace addin {

// Thrown by a step that met an item in conflict: the walk goes on with the next item.
struct ConflictedItem {};

struct MailPassContext {
    MailPass kind = MailPass::Arrival;
    // An arrival pass after start-up: it only marks mail for the command pass.
    bool markOnly = false;
    // A fallback walk over every item of a folder that could not be filtered.
    bool unfiltered = false;
    const common::QMQuill& quill;
    mailtrack::UpdtMail* tracker = nullptr;
    // Where the pass counts the attachments it could not store; none when nobody is told.
    UnstoredAttachments* unstored = nullptr;
    // Where the pass counts what became of each item; none when nobody asks.
    MailPassTally* tally = nullptr;
    std::string folderName{};
    std::string parentName{};
    std::function<void(const std::string&)> showStatus;
    std::function<void(int)> showProgress;

    void log(std::string_view line) const { quill.writeMailLog(line); }
    // The tracking object; error 91 when none could be created.
    mailtrack::UpdtMail& mail() const;
    // "ProcessChkMailItems" for the arrival pass, "ProcessClkMailItems" for the command pass.
    std::string procedure() const;
    // "ERROR : Procedure : ProcessChkMailItems(mailaddin):Inbox : ErrNo(438) : + ErrDesc(...)".
    void logError(const runtime::RuntimeError& error) const;
    // Counts the conflict, logs it when the error says what it is, and throws ConflictedItem.
    [[noreturn]] void endWithConflict(const runtime::RuntimeError& error) const;
    // The rules of a pass's steps: no current record and the automation layer's type mismatch are
    // passed over, 438 and 424 logged and passed over; a conflict ends the item (endWithConflict);
    // any other error goes on up, to end the pass.
    runtime::ErrorPolicy stepRules() const;
};

// Runs one step under the pass's rules; false when an error passed it over.
bool passStep(const MailPassContext& context, const std::function<void()>& step);

}  // namespace addin
