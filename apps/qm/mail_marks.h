#pragma once
// What mail tracking left on the Inbox: how many mails are recorded and how many wait, marked to
// be recorded by the next Process Mails; and what the last pass did with the mail it met.

#include "addin/mail_pass_tally.h"
#include "platform/outlook/forward.h"

#include <cstddef>
#include <string>

namespace qm {

struct MailMarks {
    std::size_t mails = 0;
    std::size_t markedForLater = 0;
    std::size_t recorded = 0;
    std::size_t readUnrecorded = 0;  // no pass of Process Mails takes these
};

MailMarks inboxMarks(const outlook::Namespace& store);
// "The Inbox holds 4 mails: 0 marked to be recorded later, 4 recorded.", and what becomes of the
// read mail that is not recorded, when there is any.
std::string describe(const MailMarks& marks);

// "Process Mails recorded 3 mails and left 0 for later; skipped 2: 1 recorded already, 1 without
// a sender."
std::string describe(const addin::MailPassTally& pass);

}  // namespace qm
