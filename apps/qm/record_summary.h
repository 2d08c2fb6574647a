#pragma once
// The account summary control read as a person reads it: one account or contact with its fields,
// its contacts and opportunities with their totals and its latest history; or the opportunities
// of a status over a date range with their totals. The caller has the installation in scope and a
// person on the desktop, who picks in a search window when a name is not one record.

#include <optional>
#include <ostream>
#include <string>

namespace qm {

// The classes the summary creates by class identifier.
void makeSummaryClassesCreatable();

void printAccountSummary(std::ostream& out, const std::string& name, bool json);
void printContactSummary(std::ostream& out, const std::string& name, bool json);

struct OpportunityFilter {
    std::string status;
    std::optional<std::string> from, to;  // YYYY-MM-DD; today and 30 days on when not given
    int over = 10;                         // per cent, 10 to 100 in tens
    bool json = false;
};
void printOpportunitySummary(std::ostream& out, const OpportunityFilter& filter);

}  // namespace qm
