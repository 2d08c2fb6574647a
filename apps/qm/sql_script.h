#pragma once
// A file of statements for qm sql -f: one action statement a line, all of them one transaction,
// so that a file lands whole or not at all.

#include "platform/dao/dao.h"

#include <cstddef>
#include <functional>
#include <istream>
#include <string>
#include <vector>

namespace qm {

struct ScriptLine {
    std::size_t number = 0;  // from 1, as an editor counts
    std::string statement;
};

// The statements of a file: blank lines and lines of only blanks are passed over, a carriage
// return before the line break is dropped.
std::vector<ScriptLine> readScript(std::istream& in);

struct ScriptResult {
    std::size_t statements = 0;
    long rowsAffected = 0;
};

// Told after each statement, for a progress bar over long files.
using ScriptProgress = std::function<void(std::size_t done, std::size_t total)>;

// Runs the statements in order in one transaction. The first that fails undoes them all and
// raises UserError "line N: DESCRIPTION (error NUMBER)"; a select is refused as Execute refuses it.
ScriptResult runScript(dao::Database& database, const std::vector<ScriptLine>& lines,
                       const ScriptProgress& progress = {});

}  // namespace qm
