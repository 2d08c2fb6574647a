/*
 * Reports the result of an import. tellSkipped writes one line per skipped entry to standard
 * error: file, position and reason, with file and reason passed through printable. importSummary
 * extends the caller's opening words with the duplicate count and the skipped entries grouped by
 * reason.
 */
#include "apps/qm/import_summary.h"

#include "apps/qm/printable/printable.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <vector>

namespace qm {

void tellSkipped(const outlook::ImportReport& report) {
    for (const auto& problem : report.skipped) {
        std::cerr << "qm: skipped " << printable(problem.file) << ": " << problem.position << ": "
                  << printable(problem.reason) << "\n";
    }
}

std::string importSummary(const std::string& done, const outlook::ImportReport& report) {
    std::string text = done;
    if (report.duplicates > 0) {
        // Singular and plural follow the count: 1 gives "1 was there already (--allow-duplicates
        // imports it again)".
        text += "; " + std::to_string(report.duplicates) + (report.duplicates == 1 ? " was" : " were") +
                " there already (--allow-duplicates imports " + (report.duplicates == 1 ? "it" : "them") + " again)";
    }
    if (!report.skipped.empty()) {
        // By reason, the commonest first.
        std::map<std::string, std::size_t> byReason;
        for (const auto& problem : report.skipped) ++byReason[problem.reason];
        std::vector<std::pair<std::string, std::size_t>> reasons(byReason.begin(), byReason.end());
        // The map orders reasons alphabetically, and the stable sort by descending count keeps
        // that order among ties. For example, {"a": 1, "b": 9} gives "; skipped 10: 9 b, 1 a".
        std::stable_sort(reasons.begin(), reasons.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        text += "; skipped " + std::to_string(report.skipped.size());
        std::string separator = ": ";
        for (const auto& [reason, count] : reasons) {
            text += separator + std::to_string(count) + " " + reason;
            separator = ", ";
        }
    }
    return text + ".";
}

}  // namespace qm
