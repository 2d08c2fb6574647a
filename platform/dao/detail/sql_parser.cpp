/*
 * Holds the parser's shared machinery: the per-thread engine that quoting and date text follow,
 * the entry points for a whole statement or a lone criteria expression, the error reporting, and
 * name resolution. enterClause records where the current clause starts, so syntaxError and
 * clauseText can quote that clause in their message. tokenError instead works back from the
 * position where the tokenizer failed. resolve walks a chain of scopes from the innermost outward,
 * matching names against field parameters, then table sources, then select-list aliases.
 */
#include "platform/dao/detail/sql_parser.h"

#include "platform/dao/detail/names.h"
#include "platform/runtime/error.h"
#include "platform/runtime/jet_errors.h"
#include "platform/runtime/text.h"

#include <unordered_set>

namespace dao::detail::sql {

using runtime::raise;
namespace err = runtime::err;

bool isTextual(ColumnKind kind) { return kind == ColumnKind::Text || kind == ColumnKind::Memo; }
// Date and Boolean count as numeric kinds along with Number and Long.
bool isNumeric(ColumnKind kind) {
    return kind == ColumnKind::Number || kind == ColumnKind::Long || kind == ColumnKind::Date ||
           kind == ColumnKind::Boolean;
}

namespace {

// The engine the translation in progress on this thread is written for.
thread_local Engine emitting = Engine::File;

}  // namespace

// The engine in force is saved before it is replaced, so a nested EngineScope gives the outer
// engine back when it ends.
EngineScope::EngineScope(Engine engine) : saved_(emitting) { emitting = engine; }
EngineScope::~EngineScope() { emitting = saved_; }
Engine target() { return emitting; }

// Quoting follows whichever EngineScope is innermost and still alive on this thread.
std::string quoteName(std::string_view name) { return quotedName(emitting, name); }

std::string dateText(const std::string& sql) {
    // On the server the date and time patterns are named parameters that the statement binds at
    // run time; the file form takes the value alone.
    if (emitting == Engine::Server) return "jet_datetext(" + sql + ", :jet_date_pattern, :jet_time_pattern)";
    return "jet_datetext(" + sql + ")";
}

// Each single quote is doubled inside the quotes, so O'Brien becomes 'O''Brien'.
std::string quoteText(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

// Tokenizing happens here, so a bad string or date raises before any statement method runs.
Parser::Parser(std::string_view sql, SchemaSource& schema, Clause base) : sql_(sql), schema_(schema), clause_(base) {
    tokens_ = tokenize(sql);
    if (tokens_.error != TokenError::None) tokenError();
}

// The first word alone picks the statement kind; any other first token is an invalid statement.
Translation Parser::statement() {
    Translation result;
    const Token& first = peek();
    if (first.isWord("SELECT")) {
        result = select(nullptr);
    } else if (first.isWord("UPDATE")) {
        result = update();
    } else if (first.isWord("DELETE")) {
        result = deleteStatement();
    } else if (first.isWord("INSERT")) {
        result = insert();
    } else if (first.isWord("CREATE") || first.isWord("DROP")) {
        result = definition();
    } else {
        raise(err::InvalidSqlStatement);
    }
    // One trailing semicolon is allowed; any token after it raises, as in "SELECT 1; x".
    if (acceptSymbol(";") && !atEnd()) raise(err::CharactersAfterEnd, "Characters found after end of SQL statement.");
    if (!atEnd()) {
        // Something after a complete statement: inside a clause it is a missing operator.
        if (clause_ == Clause::Expression || clause_ == Clause::OrderBy) syntaxError();
        raise(err::CharactersAfterEnd);
    }
    return result;
}

// Parses a standalone expression over the given scope; the whole input must be consumed, or the
// criteria form of the missing-operator error is raised.
Expr Parser::criteria(const Scope& scope) {
    clause_ = Clause::Criteria;
    clauseStart_ = 0;
    Expr e = expression(scope);
    if (!atEnd()) syntaxError();
    return e;
}

Parser::Nesting::Nesting(Parser& parser) : parser_(parser) {
    // The count is undone here before raising, because the destructor does not run for an object
    // whose constructor throws.
    if (++parser_.nesting_ > MaxNesting) {
        --parser_.nesting_;
        raise(err::QueryTooComplex, "Query is too complex.");
    }
}

bool Parser::isReserved(const Token& t) {
    static const std::unordered_set<std::string> words = {
        "SELECT", "FROM",  "WHERE", "AND",   "OR",    "NOT",  "IN",    "LIKE",   "IS",   "NULL",
        "BETWEEN", "ORDER", "GROUP", "BY",   "HAVING", "AS",  "ON",    "JOIN",   "INNER", "LEFT",
        "RIGHT", "OUTER",  "SET",   "VALUES", "INTO", "DISTINCT", "UNION", "EXISTS", "MOD", "TRUE",
        "FALSE", "ASC",    "DESC",  "TOP",   "DISTINCTROW"};
    // The match uses the token's upper-cased text, so case does not matter; only Word tokens are
    // checked, so a bracketed name is never reserved.
    return t.type == TokenType::Word && words.count(t.upper) > 0;
}

// The text of the clause the parser is in, up to the next clause word at the same depth.
std::string Parser::clauseText() const {
    // The scan starts at the clause's first token. It ends before a clause word, a semicolon, or
    // (when clauseComma_) a comma at depth zero. It also ends at a closing parenthesis that drops
    // below depth zero, which closes an enclosing subquery. For "WHERE a = (b c) ORDER BY x" the
    // text is "a = (b c)".
    std::size_t i = clauseStartToken_;
    int depth = 0;
    std::size_t end = sql_.size();
    for (; i < tokens_.tokens.size(); ++i) {
        const Token& t = tokens_.tokens[i];
        if (t.type == TokenType::End) break;
        if (t.isSymbol("(")) ++depth;
        if (t.isSymbol(")")) --depth;
        if (depth <= 0 && i > clauseStartToken_ &&
            (t.isWord("ORDER") || t.isWord("GROUP") || t.isWord("HAVING") || t.isWord("FROM") ||
             t.isSymbol(";") || (clauseComma_ && t.isSymbol(",")) || depth < 0)) {
            end = t.begin;
            break;
        }
    }
    std::size_t begin = clauseStart_;
    // If the recorded start lies past the found end, the text is empty rather than an out-of-range
    // substring.
    if (begin > end) begin = end;
    return runtime::trim(sql_.substr(begin, end - begin));
}

[[noreturn]] void Parser::syntaxError() const {
    // Every case raises, so no case falls through.
    switch (clause_) {
        case Clause::Criteria: raise(err::ExpressionSyntax, "Syntax error (missing operator) in expression.");
        case Clause::Expression:
            raise(err::QueryExpressionSyntax,
                  "Syntax error (missing operator) in query expression '" + clauseText() + "'.");
        case Clause::OrderBy: raise(err::OrderBySyntax, "Syntax error in ORDER BY clause.");
        case Clause::From: raise(err::FromClauseSyntax, "Syntax error in FROM clause.");
        case Clause::Select: raise(err::SelectSyntax);
        case Clause::Update: raise(err::UpdateSyntax, "Syntax error in UPDATE statement.");
        case Clause::Insert: raise(err::InsertSyntax, "Syntax error in INSERT INTO statement.");
        case Clause::Delete: raise(err::QueryExpressionSyntax, "Syntax error in DELETE statement.");
        case Clause::Ddl: raise(err::DdlSyntax, "Syntax error in CREATE TABLE statement.");
        case Clause::Statement: raise(err::InvalidSqlStatement);
    }
    // Reached only for a value outside the enumerators.
    raise(err::InvalidSqlStatement);
}

[[noreturn]] void Parser::tokenError() const {
    // The quoted text runs from just after the last clause word before the failure to the end of
    // the input: "... WHERE a = 'x" quotes "a = 'x".
    const std::string rest = runtime::trim(sql_.substr(std::min(lastClauseWordBefore(tokens_.errorAt), sql_.size())));
    switch (tokens_.error) {
        case TokenError::UnterminatedString:
            raise(err::QueryExpressionSyntax, "Syntax error in string in query expression '" + rest + "'.");
        case TokenError::UnterminatedDate:
            raise(err::QueryExpressionSyntax, "Syntax error in date in query expression '" + rest + "'.");
        default:
            raise(err::QueryExpressionSyntax, "Syntax error (missing operator) in query expression '" + rest + "'.");
    }
}

// Where the clause that holds a position starts (after its WHERE, SET, ... word).
std::size_t Parser::lastClauseWordBefore(std::size_t at) const {
    // Returns the end offset of the last of these words that starts before the position, or 0 when
    // none does.
    std::size_t start = 0;
    for (const Token& t : tokens_.tokens) {
        if (t.begin >= at || t.type == TokenType::End) break;
        if (t.isWord("WHERE") || t.isWord("SET") || t.isWord("HAVING") || t.isWord("BY") || t.isWord("ON") ||
            t.isWord("SELECT") || t.isWord("VALUES"))
            start = t.end;
    }
    return start;
}

void Parser::enterClause(Clause clause, bool commaEnds) {
    clause_ = clause;
    clauseStartToken_ = pos_;
    clauseStart_ = peek().begin;
    clauseComma_ = commaEnds;
}

[[noreturn]] void Parser::unknownName(const Scope& scope, const std::string& name) const {
    // Criteria over a recordset report the unknown name. Elsewhere, an unknown name is taken as a
    // parameter that has no value.
    if (scope.criteria)
        raise(err::UnknownNameInExpression,
              "The database engine does not recognize '" + name + "' as a valid field name or expression.");
    raise(err::TooFewParameters, "Too few parameters. Expected 1.");
}

std::string Parser::columnSql(const Scope& scope, const Source& source, const ColumnInfo& column) const {
    // A column is qualified when its scope demands it, or when its scope is not the one being
    // emitted, as for an outer column seen from a subquery.
    if (scope.qualify || &scope != current_) return quoteName(source.qualifier) + "." + quoteName(column.name);
    return quoteName(column.name);
}

Expr Parser::columnExpr(const Scope& scope, const Source& source, const ColumnInfo& column) const {
    Expr e;
    e.sql = columnSql(scope, source, column);
    e.kind = column.kind;
    e.isColumn = true;
    e.column = &column;
    return e;
}

Expr Parser::resolve(const Scope& scope, const std::optional<std::string>& qualifier, const std::string& name) {
    const std::string written = qualifier ? *qualifier + "." + name : name;
    // With field parameters, only the fetched fields are searched, by the name as written or, when
    // unqualified, by the bare name. The first field becomes ?1. No match raises, and table
    // sources are never tried.
    if (scope.fieldParameters) {
        const auto& fields = *scope.fieldParameters;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (sameName(fields[i].name, written) ||
                (!qualifier && sameName(fields[i].name, name))) {
                Expr e;
                e.sql = "?" + std::to_string(i + 1);
                e.kind = fields[i].kind;
                return e;
            }
        }
        unknownName(scope, written);
    }
    // Scopes are tried innermost first: a name in an inner scope hides an outer one. Two sources
    // of the same scope holding the name are ambiguous.
    for (const Scope* s = &scope; s; s = s->outer) {
        const Source* found = nullptr;
        const ColumnInfo* column = nullptr;
        for (const auto& source : s->sources) {
            // A qualifier matches either the source's alias or its table's stored name.
            if (qualifier && !sameName(source.qualifier, *qualifier) &&
                !sameName(source.table->name, *qualifier))
                continue;
            if (const ColumnInfo* c = source.table->find(name)) {
                if (found)
                    raise(err::AmbiguousField, "The specified field '" + written +
                                                   "' could refer to more than one table listed in the FROM "
                                                   "clause of your SQL statement.");
                found = &source;
                column = c;
            }
        }
        if (found) {
            // Making s current means the column is qualified only by s's own qualify flag. For an
            // outer scope the next line then forces qualification.
            const Scope* saved = current_;
            current_ = s;
            Expr e = columnExpr(*s, *found, *column);
            current_ = saved;
            if (s != &scope) e.sql = quoteName(found->qualifier) + "." + quoteName(column->name);
            return e;
        }
        // Aliases are tried only for unqualified names, after the sources of the same scope fail.
        // Wrapping keeps the alias's SQL together: an alias Total of a+b used as Total*2 gives
        // (a+b)*2.
        if (!qualifier && s->aliases) {
            for (const auto& alias : *s->aliases) {
                if (sameName(alias.name, name)) {
                    Expr e;
                    e.sql = "(" + alias.sql + ")";
                    e.kind = alias.kind;
                    return e;
                }
            }
        }
    }
    unknownName(scope, written);
}

const TableInfo& Parser::table(const Token& name) {
    if (name.type != TokenType::Word && name.type != TokenType::Bracketed) syntaxError();
    // An unbracketed reserved word cannot name a table; a bracketed one can.
    if (name.type == TokenType::Word && isReserved(name)) syntaxError();
    const TableInfo* info = schema_.table(name.text);
    if (!info)
        raise(err::InputTableNotFound, "The database engine cannot find the input table or query '" + name.text +
                                           "'. Make sure it exists and that its name is spelled correctly.");
    return *info;
}

}  // namespace dao::detail::sql
