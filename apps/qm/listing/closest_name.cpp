/*
 * Suggests a name for "did you mean": both texts are case-folded and split into characters, and
 * each candidate is scored by edit distance. Only the nearest candidate within the allowed slip is
 * returned.
 */
#include "apps/qm/listing/closest_name.h"

#include "platform/runtime/text.h"

#include <algorithm>
#include <numeric>

namespace qm {

namespace {

std::vector<std::string> charactersOf(std::string_view text) {
    const std::string folded = runtime::foldCase(text);
    std::vector<std::string> characters;
    for (std::size_t i = 1; i <= runtime::length(folded); ++i) characters.push_back(runtime::mid(folded, i, 1));
    return characters;
}

// The fewest characters added, dropped or changed to make one text the other.
std::size_t editDistance(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    // This is a two-row Levenshtein table. The row starts at 0..|b| (turning "" into b's
    // prefixes), and each cell takes the cheapest of a drop, an add or a change; "cat" against
    // "cut" gives 1.
    std::vector<std::size_t> previous(b.size() + 1);
    std::iota(previous.begin(), previous.end(), std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::vector<std::size_t> current(b.size() + 1);
        current[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t changed = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, changed});
        }
        previous = std::move(current);
    }
    return previous[b.size()];
}

}  // namespace

std::optional<std::string> closestName(std::string_view text, const std::vector<std::string>& candidates) {
    const auto typed = charactersOf(runtime::trim(text));
    // "Inbx" has 4 characters, so 1 edit is allowed and "Inbox" is found. An empty text accepts
    // only candidates of at most one character.
    const std::size_t allowed = typed.size() <= 4 ? 1 : 2;
    std::optional<std::string> best;
    // Starting just above the limit rejects anything farther than allowed, and the strict < keeps
    // the first of equally near candidates.
    std::size_t bestDistance = allowed + 1;
    for (const auto& candidate : candidates) {
        const std::size_t distance = editDistance(typed, charactersOf(candidate));
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace qm
