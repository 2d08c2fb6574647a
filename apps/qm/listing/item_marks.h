#pragma once
// The marks mail tracking left on one mail, in a few words for a listing.

#include <string>

namespace qm {

// The values of the mail's marks as stored (common/mail_marks.h); empty when the mail has none.
struct MarkValues {
    std::string processed;
    std::string processLater;
    std::string mailCode;
};

// "recorded, code 1003", "marked for later", "seen, code 1005"; empty when nothing is marked.
std::string describeMarks(const MarkValues& marks);

}  // namespace qm
