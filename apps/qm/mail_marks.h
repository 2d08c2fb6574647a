#pragma once
// What mail tracking left on the Inbox: how many mails are recorded and how many wait, marked to
// be recorded by the next Process Mails.

#include "platform/outlook/forward.h"

#include <cstddef>
#include <string>

namespace qm {

struct MailMarks {
    std::size_t mails = 0;
    std::size_t markedForLater = 0;
    std::size_t recorded = 0;
};

MailMarks inboxMarks(const outlook::Namespace& store);
// "The Inbox holds 4 mails: 0 marked to be recorded later, 4 recorded."
std::string describe(const MailMarks& marks);

}  // namespace qm
