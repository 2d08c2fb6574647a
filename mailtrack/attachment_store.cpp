#include "mailtrack/attachment_store.h"

#include "platform/outlook/attachments.h"
#include "platform/runtime/error.h"

namespace mailtrack {
inline namespace QM_UPDTMAIL_BUILD {

StoredAttachment storeAttachment(const std::string&, const outlook::Attachment&) {
    runtime::raise(runtime::err::InvalidCall);
}

}  // namespace QM_UPDTMAIL_BUILD
}  // namespace mailtrack
