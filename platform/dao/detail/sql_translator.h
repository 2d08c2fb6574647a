#pragma once
// The desktop engine's SQL dialect turned into SQLite by a parser over tokens (no textual
// rewriting): names resolved against the tables as stored, text comparisons made under the
// JETTEXT collation (no regard to case or trailing blanks), `UCase`/`Trim`/... mapped to the
// functions each connection registers, `LIKE` with * ? # [..] patterns (with an index range
// for a literal prefix on a text column), #m/d/y# literals turned into OLE date serials,
// `Delete * from`, joins by comma, `Date()`, `Now()` and `Time()` read from the process's clock when
// the statement runs, and a type check that refuses to compare text with numbers, naming the field
// and what its type wants.
// Anything not understood raises the run-time error the desktop engine raised.

#include "platform/dao/detail/schema.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dao::detail {

enum class StatementKind { Select, Update, Delete, Insert, CreateTable, CreateIndex, DropTable, DropIndex };

// One field of a select's result.
struct ResultField {
    std::string name;        // the field's name as the engine gives it
    ColumnKind kind = ColumnKind::Unknown;
    int size = 0;
    std::string baseColumn;  // the base table's column when the field is that column (updatable)
};

// A select list alias, usable in ORDER BY and in FindFirst criteria.
struct AliasExpression {
    std::string name;
    std::string sql;
    ColumnKind kind = ColumnKind::Unknown;
};

struct SelectPlan {
    std::vector<ResultField> fields;
    // A single table without grouping: the record set keeps the row identifiers and reads each
    // row when it becomes current, and can change rows.
    bool keyset = false;
    std::string table;          // the base table as stored (keyset only)
    std::string qualifier;      // its alias, or its name when it has none (keyset only)
    std::string keysetSql;      // SELECT rowid ... in the statement's order
    std::string rowSql;         // the fields of the row whose rowid is :row
    std::string whereSql;       // the statement's condition, "1" when none
    std::string fromSql;        // the FROM clause as emitted
    std::vector<AliasExpression> aliases;
};

// A text of a select lifted out of its statements as a named parameter (":l" and the place of its
// token), bound wherever they run: selects that differ only in such texts share one translation
// and one prepared statement.
struct TextParameter {
    std::string name;
    std::string value;
};

struct Translation {
    StatementKind kind = StatementKind::Select;
    std::string sql;            // the SQLite statement
    SelectPlan select;          // for a select
    std::string table;          // the table a statement changes (action and DDL statements)
    std::vector<TextParameter> parameters;
};

Translation translate(std::string_view sql, SchemaSource& schema);

// A select's texts blanked out (selects of one shape differ only in their texts), and the texts by
// the place of their tokens.
struct SelectShape {
    std::string shape;
    std::vector<std::pair<std::size_t, std::string>> texts;
};
// None for other statements and for a select without texts.
std::optional<SelectShape> shapeOf(std::string_view sql);
// The select with its texts as parameters, or none when the translation depends on what a text
// says (the fixed start of a LIKE pattern) or the statement is no select. A text the translation
// reads as something else than a value (a name, say) is no parameter: the caller compares the
// parameters with the texts of the shape.
std::optional<Translation> translateWithTextParameters(std::string_view sql, SchemaSource& schema);
// The parameters of a translation with text parameters, valued with the texts of a select of its shape.
std::vector<TextParameter> textParametersOf(const SelectShape& select);

// FindFirst criteria over a keyset record set: a condition on its base table (as named in the
// statement), where the record set's aliases are known too. Raises 3077 on a syntax error and
// 3070 for an unknown name.
std::string translateCriteria(std::string_view criteria, const SelectPlan& plan, SchemaSource& schema);

// FindFirst criteria over fetched rows: a condition where field N (0-based) is the parameter ?N+1.
std::string translateCriteriaOverFields(std::string_view criteria, const std::vector<ResultField>& fields,
                                        SchemaSource& schema);

// An OLE date serial as an SQL numeric literal.
std::string serialLiteral(double serial);

}  // namespace dao::detail
