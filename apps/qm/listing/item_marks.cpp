#include "apps/qm/listing/item_marks.h"

#include "platform/runtime/text.h"

#include <vector>

namespace qm {

std::string describeMarks(const MarkValues& marks) {
    std::vector<std::string> words;
    const std::string processed = runtime::trim(marks.processed);
    if (processed == "1") words.emplace_back("recorded");
    // A pass took the mail without recording it, or the mail was sent: a sent mail keeps "0" and
    // its history rows are found by its code.
    if (processed == "0") words.emplace_back("seen");
    if (runtime::trim(marks.processLater) == "1") words.emplace_back("marked for later");
    if (const std::string code = runtime::trim(marks.mailCode); !code.empty()) words.push_back("code " + code);
    std::string text;
    for (const auto& word : words) text += (text.empty() ? "" : ", ") + word;
    return text;
}

}  // namespace qm
