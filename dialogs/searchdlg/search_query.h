#pragma once
// The statements the search window sends: the offered fields of a kind of record, and the search.
// Typed text enters them only as literals, field names only as bracketed names.

#include <optional>
#include <string>
#include <string_view>

namespace searchdlg {

// The search field as the search rewrites it: the offered names of the columns whose names hold
// a hyphen or slash become those columns in brackets ("Email" is "[E-Mail]"); others stay.
std::string rewrittenField(std::string_view field);

std::string fieldListQuery(std::string_view typeText);

struct SearchRequest {
    std::string typeText;            // "Account" or "Contact", trimmed
    std::string field;               // as rewrittenField left it
    std::string text;                // as typed; "*" for everything
    std::string accountRestriction;  // contacts of this account only, when not blank
    bool sorted = false;             // by the search field rather than the name
};

// The search's select; none for a type text that is neither kind. A field that cannot be one
// name raises 5.
std::optional<std::string> searchQuery(const SearchRequest& request);

}  // namespace searchdlg
