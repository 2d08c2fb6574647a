/*
 * Finds the known name nearest a mistyped one by edit distance over upper-cased text. The allowed
 * distance grows with the given name's length; on a tie the earlier name in the list wins, and an
 * empty list yields nothing.
 */
#include "apps/qm/closest_name.h"

#include "platform/runtime/text.h"

#include <algorithm>
#include <numeric>

namespace qm {

namespace {

// A single-row Levenshtein table: row[j] holds the distance between the first i letters of a and
// the first j of b, and diagonal keeps the previous row's row[j-1]; "CAT" against "CUT" gives 1.
std::size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::optional<std::string> closestName(std::string_view given, const std::vector<std::string>& known) {
    const std::string wanted = runtime::ucase(given);
    std::optional<std::string> best;
    // The comparison is strict, so the limit is max(2, length/3) edits: "JON" allows 2 and an
    // 11-letter name allows 3.
    std::size_t bestDistance = std::max<std::size_t>(2, wanted.size() / 3) + 1;
    for (const std::string& name : known) {
        const std::size_t distance = editDistance(wanted, runtime::ucase(name));
        if (distance < bestDistance) {
            best = name;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace qm
