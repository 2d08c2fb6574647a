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

void MailPassContext::countConflict(const runtime::RuntimeError& error) const {
    ++addInState().conflictCount;
    if (error.description().empty()) return;
    log("ERROR : Procedure : " + procedure() + "(mailaddin):" + folderName + " in " + parentName + " : ErrNo(" +
        std::to_string(error.number()) + ") : + ErrDesc(" + error.description() + ")");
}

bool passStep(const MailPassContext& context, const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const runtime::RuntimeError& error) {
        switch (error.number()) {
        case runtime::err::NoCurrentRecord:
        case AutomationTypeMismatch:
            return false;
        case runtime::err::NotSupported:
        case runtime::err::ObjectRequired:
            context.logError(error);
            return false;
        case runtime::err::ItemInConflict:
            context.countConflict(error);
            throw ConflictedItem{};
        default:
            throw;
        }
    }
}

}  // namespace addin
