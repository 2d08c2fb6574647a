#pragma once
// What each connection registers so that SQLite compares and computes as the desktop engine did:
// the JETTEXT collation (Unicode case folding, trailing blanks ignored), JETKEY (blanks on both
// sides ignored, for UCase(Trim(column)) and its indexes), the LIKE of * ? # [..]
// patterns, and the text, number and date functions the dialect names (Date(), Now() and Time()
// from the process's clock, win::clock()).

#include <optional>
#include <string_view>

struct sqlite3;

namespace dao::detail {

// Negative, zero or positive: the texts compared without regard to case and trailing blanks.
int compareJetText(std::string_view a, std::string_view b);

// The JETKEY collation, under which UCase(Trim(column)) is compared: leading blanks ignored too.
int compareJetKey(std::string_view a, std::string_view b);

// The desktop engine's LIKE: * any run, ? one character, # one digit, [abc] [a-z] [!abc] one of
// (or none of) a set; without regard to case and trailing blanks. At most text x pattern steps;
// a long match raises 3059 when asked to stop (interrupt.h).
bool jetLike(std::string_view text, std::string_view pattern);

// A #...# literal (without the #): month/day/year as the engine read it (a day and month that
// cannot be valid that way round are swapped), a year first, a time, or both. None when no date.
std::optional<double> parseJetDateLiteral(std::string_view text);

// Registers the collation and the functions on a connection; false when SQLite refused.
bool registerJetFunctions(sqlite3* db);

}  // namespace dao::detail
