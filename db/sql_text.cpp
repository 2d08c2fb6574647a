/*
 * Quotes outside text for SQL: sqlText wraps it in apostrophes, doubling each one inside, and
 * sqlName puts a name in brackets, raising InvalidCall when it is empty or holds a bracket.
 */
#include "db/sql_text.h"

#include "platform/runtime/error.h"

namespace db {

std::string sqlText(std::string_view text) {
    std::string literal;
    literal.reserve(text.size() + 2);
    literal += '\'';
    for (char c : text) {
        if (c == '\'') literal += '\'';
        literal += c;
    }
    literal += '\'';
    return literal;
}

std::string sqlName(std::string_view name) {
    if (name.empty() || name.find_first_of("[]") != std::string_view::npos) runtime::raise(runtime::err::InvalidCall);
    return "[" + std::string(name) + "]";
}

}  // namespace db
