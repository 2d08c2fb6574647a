#pragma once
// The unique code generator: every new account, contact, activity, task and the like takes its
// code from the one counter row of QMCONTROL (TYPE 'CODE', Value 'UNIQ'), whose Code holds the
// last code handed out. The read and the increment are one indivisible step against every other
// process sharing the database, so no two callers ever get the same code.

#include "platform/dao/dao.h"

#include <string>

namespace common {

inline constexpr const char* NoCodeRow = "";
inline constexpr const char* NoCode = "-1";

// The new code as decimal text; "" when the counter row is missing; "-1" when its Code is Null,
// when there is no database, or on any error (nothing is written then).
std::string newUniqueCode(dao::Database* database);

// Whether a code is a real one: decimal digits (not "", "-1" or another failure's text).
bool isCode(const std::string& code);

}  // namespace common
