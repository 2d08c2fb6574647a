#pragma once
// The parser behind the translator: one pass of recursive descent over the tokens of a
// statement, emitting SQLite as it goes. Its members are defined by part: tokens, errors and
// names in sql_parser.cpp, expressions in sql_expressions.cpp, selects in sql_select.cpp,
// insert, update and delete in sql_actions.cpp, table and index definitions in
// sql_definitions.cpp.

#include "platform/dao/detail/schema.h"
#include "platform/dao/detail/sql_tokenizer.h"
#include "platform/dao/detail/sql_translator.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dao::detail::sql {

// The engine the statements are written for, for the life of one (set by each way into the
// translator from its schema source).
class EngineScope {
public:
    explicit EngineScope(Engine engine);
    ~EngineScope();
    EngineScope(const EngineScope&) = delete;
    EngineScope& operator=(const EngineScope&) = delete;

private:
    Engine saved_;
};
Engine target();
// A date as the text it stands for, in the process's locale: on the server the locale's patterns
// are parameters the statement binds when it runs (server_functions.h).
std::string dateText(const std::string& sql);

bool isTextual(ColumnKind kind);
bool isNumeric(ColumnKind kind);
std::string quoteName(std::string_view name);
std::string quoteText(std::string_view text);

// What the parser knows of one expression as it emits it.
struct Expr {
    std::string sql;
    ColumnKind kind = ColumnKind::Unknown;
    bool isColumn = false;             // a bare column reference
    const ColumnInfo* column = nullptr;
    bool isNull = false;               // the literal Null
    std::optional<std::string> text;   // a text literal
    std::optional<double> number;      // a numeric literal
    std::optional<double> date;        // a date literal
    bool aggregate = false;
    std::string trimmedColumn;         // Trim(column) of a text column: the column
    std::string upperColumn;           // UCase(column) of a text column: the column
    std::string keyColumn;             // UCase(Trim(column)) or Trim(UCase(column)): the column
    std::string leftTrimmedColumn;     // LTrim(column) of a text column: the column
    std::string rightTrimmedColumn;    // RTrim(column) of a text column: the column
};

struct Source {
    std::string qualifier;  // the alias, or the table name as stored
    const TableInfo* table = nullptr;
};

struct Scope {
    std::vector<Source> sources;
    const Scope* outer = nullptr;
    bool qualify = false;                                 // more than one source: columns are qualified
    const std::vector<ResultField>* fieldParameters = nullptr;  // criteria over fetched rows
    const std::vector<AliasExpression>* aliases = nullptr;
    bool criteria = false;                                // FindFirst: unknown names raise 3070
};

// Where an error is reported: which clause the parser is in.
enum class Clause { Expression, Criteria, From, Select, Update, Insert, Delete, OrderBy, Ddl, Statement };

// How deeply expressions may nest (parentheses, function calls, NOT, signs, subqueries) before a
// statement is refused as too complex rather than exhausting the stack.
inline constexpr int MaxNesting = 200;

// A flag set for the life of one, then given back its value.
class Setting {
public:
    Setting(bool& flag, bool value) : flag_(flag), saved_(flag) { flag_ = value; }
    ~Setting() { flag_ = saved_; }
    Setting(const Setting&) = delete;
    Setting& operator=(const Setting&) = delete;

private:
    bool& flag_;
    bool saved_;
};

class Parser {
public:
    Parser(std::string_view sql, SchemaSource& schema, Clause base);

    Translation statement();
    Expr criteria(const Scope& scope);

    // Texts become parameters (LiteralParameter) instead of quoted literals; so do the numbers of
    // the conditions of selects when asked (not a count of TOP, nor a place in ORDER BY).
    void liftTexts() { liftTexts_ = true; }
    void liftNumbers() { liftNumbers_ = true; }
    const std::vector<LiteralParameter>& liftedLiterals() const { return lifted_; }
    // Whether the translation used what a text says, so that it holds for that text only.
    bool readATextsValue() const { return readATextsValue_; }

private:
    // Tokens.
    const Token& peek(std::size_t ahead = 0) const {
        std::size_t i = std::min(pos_ + ahead, tokens_.tokens.size() - 1);
        return tokens_.tokens[i];
    }
    const Token& next() {
        const Token& t = peek();
        if (pos_ < tokens_.tokens.size() - 1) ++pos_;
        return t;
    }
    bool acceptWord(std::string_view word) {
        if (peek().isWord(word)) {
            next();
            return true;
        }
        return false;
    }
    bool acceptSymbol(std::string_view symbol) {
        if (peek().isSymbol(symbol)) {
            next();
            return true;
        }
        return false;
    }
    void expectWord(std::string_view word) {
        if (!acceptWord(word)) syntaxError();
    }
    void expectSymbol(std::string_view symbol) {
        if (!acceptSymbol(symbol)) syntaxError();
    }
    bool atEnd() const { return peek().type == TokenType::End; }
    static bool isReserved(const Token& t);

    // One level deeper into an expression for as long as it lives; beyond MaxNesting raises 3360.
    class Nesting {
    public:
        explicit Nesting(Parser& parser);
        ~Nesting() { --parser_.nesting_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Parser& parser_;
    };

    // Errors.
    std::string clauseText() const;
    [[noreturn]] void syntaxError() const;
    [[noreturn]] void tokenError() const;
    std::size_t lastClauseWordBefore(std::size_t at) const;
    void enterClause(Clause clause, bool commaEnds = false);
    [[noreturn]] void unknownName(const Scope& scope, const std::string& name) const;

    // Names.
    std::string columnSql(const Scope& scope, const Source& source, const ColumnInfo& column) const;
    Expr columnExpr(const Scope& scope, const Source& source, const ColumnInfo& column) const;
    Expr resolve(const Scope& scope, const std::optional<std::string>& qualifier, const std::string& name);
    const TableInfo& table(const Token& name);

    // Expressions, from the loosest binding to the tightest.
    Expr expression(const Scope& scope);
    Expr logical(const Scope& scope, std::string_view word, Expr (Parser::*operand)(const Scope&));
    Expr orExpr(const Scope& scope);
    Expr andExpr(const Scope& scope);
    Expr notExpr(const Scope& scope);
    Expr comparison(const Scope& scope);
    Expr concatenation(const Scope& scope);
    Expr additive(const Scope& scope);
    Expr modulo(const Scope& scope);
    Expr integerDivision(const Scope& scope);
    Expr multiplicative(const Scope& scope);
    Expr unary(const Scope& scope);
    Expr power(const Scope& scope);
    Expr primary(const Scope& scope);
    Expr nameReference(const Scope& scope);
    Expr functionCall(const Scope& scope);

    // Selects.
    Translation select(const Scope* outer);
    Translation subSelect(const Scope& outer);
    std::optional<std::size_t> findFrom() const;
    std::string fromList(Scope& scope);
    std::string tableReference(Scope& scope);
    std::string joinedTable(Scope& scope);

    // Insert, update, delete.
    Translation insert();
    Translation update();
    Translation deleteStatement();
    std::string optionalWhere(const Scope& scope);
    std::string valueFor(const ColumnInfo& column, const Expr& value);

    // CREATE and DROP of tables and indexes.
    Translation definition();
    Translation createTable();
    Translation createIndex(bool unique);
    std::string ddlName();

    std::string_view sql_;
    SchemaSource& schema_;
    Tokens tokens_;
    std::size_t pos_ = 0;
    Clause clause_;
    std::size_t clauseStart_ = 0;
    std::size_t clauseStartToken_ = 0;
    bool clauseComma_ = false;
    const Scope* current_ = nullptr;  // the scope whose columns are written unqualified
    int nesting_ = 0;
    bool liftTexts_ = false;
    bool liftNumbers_ = false;
    bool inCondition_ = false;  // in the WHERE of a select
    bool readATextsValue_ = false;
    std::vector<LiteralParameter> lifted_;
};

}  // namespace dao::detail::sql
