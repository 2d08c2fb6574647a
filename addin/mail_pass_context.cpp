/*
 * Gives every step of a pass the same behaviour: the tracking object (or error 91 when there is
 * none), the procedure name that heads each log line, and the error rules passStep runs a step
 * under. A conflict is counted in the add-in state and ends the item by throwing ConflictedItem,
 * which the walk catches before going on to the next item.
 */
#include "addin/mail_pass_context.h"

namespace addin {

mailtrack::UpdtMail& MailPassContext::mail() const {
    if (!tracker) runtime::raise(runtime::err::ObjectNotSet);
    return *tracker;
}

std::string MailPassContext::procedure() const {
    return kind == MailPass::Command ? "ProcessClkMailItems" : "ProcessChkMailItems";
}

void MailPassContext::logError(const runtime::RuntimeError& error) const {
    log("ERROR : Procedure : " + procedure() + "(mailaddin):" + folderName + " : ErrNo(" +
        std::to_string(error.number()) + ") : + ErrDesc(" + error.description() + ")");
}

void MailPassContext::endWithConflict(const runtime::RuntimeError& error) const {
    ++addInState().conflictCount;
    // An error with no description is still counted and still thrown; only its log line is
    // skipped.
    if (!error.description().empty()) {
        log("ERROR : Procedure : " + procedure() + "(mailaddin):" + folderName + " in " + parentName + " : ErrNo(" +
            std::to_string(error.number()) + ") : + ErrDesc(" + error.description() + ")");
    }
    throw ConflictedItem{};
}

runtime::ErrorPolicy MailPassContext::stepRules() const {
    namespace err = runtime::err;
    // Both .log and .handleSpecial capture this, so the policy must not outlive the context that
    // made it.
    return {.silent = {err::NoCurrentRecord, err::AutomationTypeMismatch},
            .logged = {err::NotSupported, err::ObjectRequired},
            .special = {err::ItemInConflict},
            .log = [this](const runtime::RuntimeError& error) { logError(error); },
            .handleSpecial = [this](const runtime::RuntimeError& error) { endWithConflict(error); }};
}

bool passStep(const MailPassContext& context, const std::function<void()>& step) {
    return runtime::runStep(context.stepRules(), step).ranThrough();
}

}  // namespace addin
