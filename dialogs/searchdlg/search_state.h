#pragma once
// The values the search window works on: one set per process, shared by every SearchEngine and
// its window, kept between searches (an earlier choice stays readable until the next one).

#include "platform/dao/dao.h"

#include <string>

namespace searchdlg {

struct SearchState {
    std::string searchField;         // a QMFIELD FieldName, or its bracketed column once searched
    std::string typeText;            // "Account" or "Contact"
    std::string searchText;          // "*" means everything
    std::string accountRestriction;  // an AccountID limiting contact searches; empty for none
    std::string name;
    std::string identifier;
    std::string entryId;
    std::string operatorText;        // "Greater", "Less", "Equal", "Like" or "Contains"
    std::string closingMode;         // "DblClick" when the window closed on a chosen row
    dao::DatabasePtr database;
};

SearchState& searchState();

}  // namespace searchdlg
