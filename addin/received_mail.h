#pragma once
// One item of a new-mail pass: skipped, marked for later, or recorded against the accounts and
// contacts its sender names, with its attachments stored.

#include "addin/mail_pass_context.h"

#include "platform/outlook/forward.h"

#include <cstddef>

namespace addin {

// The item at the 1-based position of the collection the pass walks. Errors follow the pass's
// rules (passStep); an item in conflict ends with ConflictedItem. What became of it is counted in
// the context's tally.
void processReceivedItem(const MailPassContext& context, const outlook::Items& items, std::size_t position);

}  // namespace addin
