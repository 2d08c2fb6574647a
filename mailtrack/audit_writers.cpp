// The history rows of sent and received mail.
#include "mailtrack/updt_mail.h"

namespace mailtrack {
inline namespace QM_UPDTMAIL_BUILD {

bool UpdtMail::UpdateRQmAuditFromSend(const std::string&) { return false; }
bool UpdtMail::UpdateRQmAuditFromIn(const std::string&) { return false; }
bool UpdtMail::UpdateNRQmAuditFromSend() { return false; }
bool UpdtMail::UpdateInMailNRQmAudit() { return false; }
bool UpdtMail::UpdateRNRQmAuditWithSGERID(const std::string&, const std::string&) { return false; }

}  // namespace QM_UPDTMAIL_BUILD
}  // namespace mailtrack
