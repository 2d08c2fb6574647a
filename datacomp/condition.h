#pragma once
// A record set component's condition text ("Account like 'Ab*' or Email = 'x@y.z'") read as
// clauses "FIELD OPERATOR VALUE" joined by AND or OR. It becomes an SQL condition in which every
// field is one name and every value one literal (db::sqlText), so a text cannot change what the
// statement does: whatever does not read as such clauses raises QueryExpressionSyntax.

#include <functional>
#include <string>
#include <string_view>

namespace datacomp {

// The requested name (trimmed, in capitals) as the statement writes it.
using FieldNameMap = std::function<std::string(std::string_view)>;

// The text is taken in capitals, values included (the engine compares text without regard to
// case). A value is a quoted text ('O''Neil') or a number; an empty text gives an empty condition.
std::string conditionOf(std::string_view text, const FieldNameMap& mapFieldName);

}  // namespace datacomp
