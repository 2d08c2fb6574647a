#pragma once
// Sent-mail processing: the handler of the client's ItemSend. Every mail the person sends is
// recorded against the accounts and contacts its recipients name before it goes; only an
// unexpected error cancels the send.

#include "common/qm_quill.h"
#include "platform/outlook/forward.h"
#include "platform/outlook/session/application.h"

#include <memory>

namespace addin {

// addinQuill is the add-in's own foundation: its usable flag, data drive and mail log.
void processSentMail(const std::shared_ptr<outlook::Application>& application, const common::QMQuill& addinQuill,
                     const outlook::ItemPtr& item, bool& cancel);

}  // namespace addin
