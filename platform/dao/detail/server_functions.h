#pragma once
// What a server's database holds so that it compares and computes as the desktop engine did: the
// domains that keep the desktop engine's types apart, jet_text and jet_key (the keys texts compare
// and are indexed by: upper-cased, without trailing blanks or without blanks on either side), the
// LIKE of * ? # [..] patterns, and the text, number and date functions the dialect names.

#include "platform/runtime/locale.h"

#include <string>

namespace dao::detail {

// The version of what serverFunctionsSql makes; a database that holds an older one gets it anew.
inline constexpr int ServerFunctionsVersion = 2;

// Statements that make (or make again) all of it; run in one transaction.
const char* serverFunctionsSql();

// The locale's short date and time patterns as the server's to_char templates: jet_datetext writes
// a date as the process's locale does (date, time, or both as its general format).
struct DateTextPatterns {
    std::string date;
    std::string time;
};
DateTextPatterns dateTextPatterns(const runtime::Locale& locale);

}  // namespace dao::detail
