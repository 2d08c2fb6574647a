#pragma once
// A filter turned into an SQL condition on the items of one folder (alias i). The field names
// are resolved against the folder; every value is a bound parameter, never SQL text.

#include "platform/outlook/detail/sqlite.h"
#include "platform/outlook/forward.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace outlook::detail {

using SqlParameter = std::variant<std::int64_t, double, std::string>;

struct CompiledFilter {
    std::string sql;
    std::vector<SqlParameter> parameters;
    // The filter requires a text field to equal a value: the index of values finds its items,
    // so the query starts there rather than at the folder's items.
    bool indexed = false;
};

// Raises err::UnknownProperty for a field the folder does not know, 5 for a malformed filter.
std::shared_ptr<const CompiledFilter> compileFilter(StoreState& state, std::int64_t folderId, std::string_view filter);

// Binds the parameters from the position given; returns the next free position.
int bindParameters(Statement& statement, int first, const CompiledFilter& filter);

}  // namespace outlook::detail
