#pragma once
// What an import or a delivery of mail tells the person: each message or card it skipped, a line
// each on standard error, and then one line of what it did.

#include "platform/outlook/import/import_report.h"

#include <iosfwd>
#include <string>

namespace qm {

void tellSkipped(const outlook::ImportReport& report);

// "Imported 990 mails into \Mailbox\Inbox; 5 were there already (--allow-duplicates imports them
// again); skipped 10: 9 no message headers, 1 the file is empty." `done` is the first words.
std::string importSummary(const std::string& done, const outlook::ImportReport& report);

}  // namespace qm
