/*
 * Builds the SELECT statements that match address-list entries against the three address fields of
 * qmAccount or qmContact. Entries are taken in groups, and each entry adds three OR conditions
 * that compare a trimmed, upper-cased field with the upper-cased entry. The dialect chooses the
 * trim and upper-case functions for Access or for SQL Server.
 */
#include "mailtrack/recipient_query.h"

#include "common/configuration.h"
#include "db/sql_text.h"
#include "platform/runtime/text.h"

#include <algorithm>

namespace mailtrack {
inline namespace QM_UPDTMAIL_BUILD {
namespace {

constexpr std::string_view DisplayFormEnd = "(E-MAIL)";

struct Dialect {
    std::string first, second, third;  // each up to the "=" before the value
};

Dialect dialectFor(MatchPhase phase, std::string_view kind) {
    if (kind == common::DatabaseKindAccess) {
        return {phase == MatchPhase::Account ? " or Ucase(Trim([E-Mail])) = " : " or UCASE(TRIM([E-Mail])) = ",
                " or Ucase(Trim([E-Mail2])) = ", " or Ucase(Trim([E-Mail3])) = "};
    }
    return {" or UPPER(rTRIM(lTRIM([E-Mail])))= ", " or UPPER(rTRIM(lTRIM([E-Mail2])))= ",
            " or UPPER(rTRIM(lTRIM([E-Mail3])))= "};
}

std::string condition(const std::string& entry, const Dialect& dialect) {
    const std::string trimmed = runtime::trim(entry);
    const std::string upper = runtime::ucase(trimmed);
    std::string second = trimmed;
    std::string third = trimmed;
    // A display form "Name (E-mail)" is stored in the second and third fields as "(E-Mail 2)" and
    // "(E-Mail 3)". Cut from the trimmed entry so that leading blanks never shift the name.
    if (upper.size() >= DisplayFormEnd.size() && upper.ends_with(DisplayFormEnd)) {
        // For example, "Ann (E-mail)" gives the name "Ann " and the values "Ann (E-Mail 2)" and
        // "Ann (E-Mail 3)". The check runs on the upper-cased text, so "(E-mail)" in any case
        // qualifies.
        const std::string name = trimmed.substr(0, trimmed.size() - DisplayFormEnd.size());
        second = name + "(E-Mail 2)";
        third = name + "(E-Mail 3)";
    }
    return dialect.first + db::sqlText(upper) + " " + dialect.second + db::sqlText(runtime::ucase(second)) + " " +
           dialect.third + db::sqlText(runtime::ucase(third)) + " ";
}

}  // namespace

std::vector<std::string> matchingQueries(const std::vector<std::string>& entries, MatchPhase phase,
                                         std::string_view databaseKind) {
    if (databaseKind != common::DatabaseKindAccess && databaseKind != common::DatabaseKindSqlServer) return {};
    const Dialect dialect = dialectFor(phase, databaseKind);
    const std::size_t groupSize = phase == MatchPhase::Account ? 5 : 8;
    const std::string select =
        phase == MatchPhase::Account
            ? "Select Account,AccountID,[E-MAil],[E-Mail2],[E-Mail3] from qmAccount where "
            : "Select Fullname,ContactID,Contact,[E-Mail],[E-Mail2],[E-Mail3],AccountID,Account  from qmContact where ";
    std::vector<std::string> queries;
    // With 12 contact entries and groups of 8, entries 0 to 7 make one statement and entries 8 to
    // 11 a second; no entries give no statement.
    for (std::size_t first = 0; first < entries.size(); first += groupSize) {
        std::string conditions;
        for (std::size_t i = first; i < std::min(entries.size(), first + groupSize); ++i)
            conditions += condition(entries[i], dialect);
        // Each condition begins with " or", so dropping the first three characters leaves the
        // conditions joined by "or" after "where ".
        queries.push_back(select + conditions.substr(3));
    }
    return queries;
}

}  // namespace QM_UPDTMAIL_BUILD
}  // namespace mailtrack
