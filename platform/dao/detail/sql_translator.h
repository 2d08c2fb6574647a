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

// A text or number of a select lifted out of its statements as a named parameter (":l" and the
// place of its token), bound wherever they run: selects that differ only in such literals share
// one translation and one prepared statement.
struct LiteralParameter {
    std::string name;
    std::string value;     // as written
    bool number = false;   // bound as the number SQLite reads in the text, else as the text
};

struct Translation {
    StatementKind kind = StatementKind::Select;
    std::string sql;            // the SQLite statement
    SelectPlan select;          // for a select
    std::string table;          // the table a statement changes (action and DDL statements)
    std::vector<LiteralParameter> parameters;
};

Translation translate(std::string_view sql, SchemaSource& schema);

// A select's literals blanked out, and the literals by the place of their tokens. Selects of one
// shape differ only in their literals: `withNumbers` blanks its texts and its numbers (each
// number's kind kept), `ofTexts` only its texts.
struct SelectShape {
    std::string withNumbers;
    std::string ofTexts;
    std::vector<std::pair<std::size_t, std::string>> texts;
    std::vector<std::pair<std::size_t, std::string>> numbers;
};
// None for other statements and for a select without literals.
std::optional<SelectShape> shapeOf(std::string_view sql);
// The select with its texts, and the numbers of its conditions when asked, as parameters; none
// when the translation depends on what a text says (the fixed start of a LIKE pattern) or the
// statement is no select. A literal the translation reads as something else than a value (a name,
// the count of TOP, a column's place in ORDER BY) is no parameter: the caller compares the
// parameters with the literals of the shape.
std::optional<Translation> translateWithLiteralParameters(std::string_view sql, SchemaSource& schema, bool numbers);
// The parameters of a translation with literal parameters, valued with the literals of a select of
// its shape (its numbers too when asked).
std::vector<LiteralParameter> literalParametersOf(const SelectShape& select, bool numbers);

// FindFirst criteria over a keyset record set: a condition on its base table (as named in the
// statement), where the record set's aliases are known too. Raises 3077 on a syntax error and
// 3070 for an unknown name.
std::string translateCriteria(std::string_view criteria, const SelectPlan& plan, SchemaSource& schema);

// FindFirst criteria over fetched rows: a condition where field N (0-based) is the parameter ?N+1.
std::string translateCriteriaOverFields(std::string_view criteria, const std::vector<ResultField>& fields,
                                        SchemaSource& schema);

// An OLE date serial as an SQL numeric literal.
std::string serialLiteral(double serial);

// Whether a numeric literal is a Long (fewer than ten digits, no point, no exponent), else a Double.
bool isLongLiteral(std::string_view text);

}  // namespace dao::detail
