#pragma once
// A team's database moved from a file to a server: every table with its fields, the system's
// indexes on them, and every row, in one indivisible step on the target.

#include "platform/dao/dao.h"

#include <functional>
#include <string>

namespace db {

struct CopyCount {
    int tables = 0;
    long rows = 0;
};

// Copies everything the source holds into the target, which must hold no table (else
// std::invalid_argument, nothing written). A failure on the way leaves the target as it was.
// `progress` is told each table's name before its rows go.
CopyCount copyDatabase(dao::Database& source, dao::Database& target,
                       const std::function<void(const std::string&)>& progress = {});

}  // namespace db
