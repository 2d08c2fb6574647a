// Mail and attachment codes, attachment rows, and Token.
#include "mailtrack/updt_mail.h"

#include <utility>

namespace mailtrack {
inline namespace QM_UPDTMAIL_BUILD {

std::string UpdtMail::NewSGCODE(const std::string&) { return ""; }
std::string UpdtMail::NewAttachmentID(const std::string&) { return ""; }
bool UpdtMail::UpdateQmAttachment(const std::string&, const std::string&, const std::string&) { return false; }
std::string UpdtMail::Token(std::string& tmp, const std::string&) { return std::exchange(tmp, {}); }

}  // namespace QM_UPDTMAIL_BUILD
}  // namespace mailtrack
