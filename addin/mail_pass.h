#pragma once
// One new-mail pass over a folder (the Inbox): the folders a pass never takes, the walk over the
// unread mail (the command pass also takes mail marked for later) with its check of the
// collection's size after every item, and the walks over every item when the folder cannot be
// filtered.

#include "addin/mail_pass_context.h"

#include "platform/outlook/forward.h"

namespace addin {

// ProcessChkMailItems (arrival) or ProcessClkMailItems (command), by the context's kind; the
// context's folder names are filled here. Errors end the pass with a log line and no conflict
// message; nothing is raised.
void processMailItems(const outlook::FolderPtr& folder, MailPassContext context);

}  // namespace addin
