#pragma once
// The statements that match the entries of an address list against accounts or contacts: one
// statement per group of entries (5 accounts, 8 contacts), three address fields per entry, every
// value through db::sqlText. A database kind without a dialect gives no statement.

#include "mailtrack/build.h"

#include <string>
#include <string_view>
#include <vector>

namespace mailtrack {
inline namespace QM_UPDTMAIL_BUILD {

enum class MatchPhase { Account, Contact };

std::vector<std::string> matchingQueries(const std::vector<std::string>& entries, MatchPhase phase,
                                         std::string_view databaseKind);

}  // namespace QM_UPDTMAIL_BUILD
}  // namespace mailtrack
