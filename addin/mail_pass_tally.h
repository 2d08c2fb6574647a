#pragma once
// What one new-mail pass did with each item it met, counted by outcome, so that the person who
// pressed Process Mails can be told more than the mail log says.

#include <array>
#include <cstddef>
#include <numeric>

namespace addin {

enum class MailOutcome {
    Recorded,
    MarkedForLater,
    RecordedAlready,  // its entry identifier or mail code is in the history
    Read,             // a read mail the pass does not take
    NoSender,         // never sent, or no sender name or address to record it under
    Report,           // from the mail client itself, such as a delivery report
    NotMail,          // a meeting request, a receipt or another kind of item
    Failed,           // no mail code, history rows not written, or the item in conflict
};
inline constexpr std::size_t MailOutcomeCount = 8;

class MailPassTally {
public:
    void count(MailOutcome outcome) { ++counts_[static_cast<std::size_t>(outcome)]; }
    std::size_t operator[](MailOutcome outcome) const { return counts_[static_cast<std::size_t>(outcome)]; }
    std::size_t total() const { return std::accumulate(counts_.begin(), counts_.end(), std::size_t{0}); }

private:
    std::array<std::size_t, MailOutcomeCount> counts_{};
};

}  // namespace addin
