// Whether a mail is recorded already.
#include "mailtrack/updt_mail.h"

namespace mailtrack {
inline namespace QM_UPDTMAIL_BUILD {

bool UpdtMail::Chk_RNRSearchErid(const std::string&) { return false; }
bool UpdtMail::Chk_RNRSearchSGCODE(const std::string&) { return false; }
#if !QM_SYNMAIL_BUILD
bool UpdtMail::Chk_RNREridSGCODE(const std::string&, const std::string&) { return true; }
#endif

}  // namespace QM_UPDTMAIL_BUILD
}  // namespace mailtrack
