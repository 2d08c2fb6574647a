/*
 * Reads a statement file into its non-blank lines, each numbered by where it stood in the file,
 * then runs them in order through the database inside one RunIndivisibly call. The first runtime
 * failure becomes a UserError that carries the line number, and the result counts the statements
 * run and sums the rows they affected.
 */
#include "apps/qm/sql_script.h"

#include "apps/qm/options.h"
#include "platform/runtime/error.h"

namespace qm {

std::vector<ScriptLine> readScript(std::istream& in) {
    std::vector<ScriptLine> lines;
    std::string line;
    for (std::size_t number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t\f\v\r") == std::string::npos) continue;
        lines.push_back(ScriptLine{.number = number, .statement = std::move(line)});
    }
    return lines;
}

ScriptResult runScript(dao::Database& database, const std::vector<ScriptLine>& lines, const ScriptProgress& progress) {
    ScriptResult result;
    database.RunIndivisibly([&] {
        for (const ScriptLine& line : lines) {
            try {
                database.Execute(line.statement);
            } catch (const runtime::RuntimeError& e) {
                throw UserError("line " + std::to_string(line.number) + ": " + e.description() + " (error " +
                                std::to_string(e.number()) + ")");
            }
            ++result.statements;
            // RecordsAffected is read right after each Execute and added to the running total.
            result.rowsAffected += database.RecordsAffected();
            if (progress) progress(result.statements, lines.size());
        }
    });
    return result;
}

}  // namespace qm
