/*
 * Finds the known name closest to what was typed, comparing both case-folded by optimal string
 * alignment distance. A name counts only if that distance is at most a third of the typed length,
 * and never less than one edit; didYouMean turns the pick into the end of a refusal's line.
 */
#include "apps/qm/suggestion/suggestion.h"

#include "platform/runtime/text.h"

#include <algorithm>
#include <numeric>

namespace qm {

namespace {

// Edits between the two, a swap of neighbours counting as one (optimal string alignment).
std::size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            // The swap test: for "improt" against "import", at i = j = 5 the letters 'o' and 'r'
            // are crossed, so the cell takes d[3][3] + 1 = 1 and the whole distance ends at 1.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

}  // namespace

std::optional<std::string> closestName(std::string_view typed, const std::vector<std::string>& known) {
    const std::string folded = runtime::foldCase(typed);
    // Integer division sets the limit: "instal" (6 letters) allows 2 edits, "mails" (5) allows 1
    // so "items" at 2 is refused, and "dm" (2) still allows 1.
    const std::size_t allowed = std::max<std::size_t>(1, folded.size() / 3);
    std::optional<std::string> best;
    // Starting one above the limit means only distances within the limit are taken; the strict
    // comparison keeps the first of equally close names in list order.
    std::size_t bestDistance = allowed + 1;
    for (const auto& name : known) {
        const std::size_t distance = editDistance(folded, runtime::foldCase(name));
        if (distance < bestDistance) {
            best = name;
            bestDistance = distance;
        }
    }
    return best;
}

std::string didYouMean(std::string_view typed, const std::vector<std::string>& known) {
    const auto name = closestName(typed, known);
    return name ? "; did you mean " + *name + "?" : std::string();
}

}  // namespace qm
