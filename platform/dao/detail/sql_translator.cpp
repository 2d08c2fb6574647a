#include "platform/dao/detail/sql_translator.h"

#include "platform/dao/detail/jet_functions.h"
#include "platform/dao/detail/names.h"
#include "platform/dao/detail/sql_tokenizer.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/jet_errors.h"
#include "platform/runtime/text.h"

#include <cctype>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <unordered_set>
#include <utility>

namespace dao::detail {

namespace {

using runtime::raise;
namespace err = runtime::err;

bool isTextual(ColumnKind kind) { return kind == ColumnKind::Text || kind == ColumnKind::Memo; }
bool isNumeric(ColumnKind kind) {
    return kind == ColumnKind::Number || kind == ColumnKind::Long || kind == ColumnKind::Date ||
           kind == ColumnKind::Boolean;
}

std::string quoteName(std::string_view name) { return "[" + std::string(name) + "]"; }

std::string quoteText(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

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

class Parser {
public:
    Parser(std::string_view sql, SchemaSource& schema, Clause base) : sql_(sql), schema_(schema), clause_(base) {
        tokens_ = tokenize(sql);
        if (tokens_.error != TokenError::None) tokenError();
    }

    Translation statement();
    Expr criteria(const Scope& scope) {
        clause_ = Clause::Criteria;
        clauseStart_ = 0;
        Expr e = expression(scope);
        if (!atEnd()) syntaxError();
        return e;
    }

private:
    // ---- tokens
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

    static bool isReserved(const Token& t) {
        static const std::unordered_set<std::string> words = {
            "SELECT", "FROM",  "WHERE", "AND",   "OR",    "NOT",  "IN",    "LIKE",   "IS",   "NULL",
            "BETWEEN", "ORDER", "GROUP", "BY",   "HAVING", "AS",  "ON",    "JOIN",   "INNER", "LEFT",
            "RIGHT", "OUTER",  "SET",   "VALUES", "INTO", "DISTINCT", "UNION", "EXISTS", "MOD", "TRUE",
            "FALSE", "ASC",    "DESC",  "TOP",   "DISTINCTROW"};
        return t.type == TokenType::Word && words.count(t.upper) > 0;
    }

    // ---- errors
    // The text of the clause the parser is in, up to the next clause word at the same depth.
    std::string clauseText() const {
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
        if (begin > end) begin = end;
        return runtime::trim(sql_.substr(begin, end - begin));
    }

    [[noreturn]] void syntaxError() const {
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
        raise(err::InvalidSqlStatement);
    }

    [[noreturn]] void tokenError() const {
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
    std::size_t lastClauseWordBefore(std::size_t at) const {
        std::size_t start = 0;
        for (const Token& t : tokens_.tokens) {
            if (t.begin >= at || t.type == TokenType::End) break;
            if (t.isWord("WHERE") || t.isWord("SET") || t.isWord("HAVING") || t.isWord("BY") || t.isWord("ON") ||
                t.isWord("SELECT") || t.isWord("VALUES"))
                start = t.end;
        }
        return start;
    }

    void enterClause(Clause clause, bool commaEnds = false) {
        clause_ = clause;
        clauseStartToken_ = pos_;
        clauseStart_ = peek().begin;
        clauseComma_ = commaEnds;
    }

    [[noreturn]] void unknownName(const Scope& scope, const std::string& name) const {
        if (scope.criteria)
            raise(err::UnknownNameInExpression,
                  "The database engine does not recognize '" + name + "' as a valid field name or expression.");
        raise(err::TooFewParameters, "Too few parameters. Expected 1.");
    }

    // ---- names
    std::string columnSql(const Scope& scope, const Source& source, const ColumnInfo& column) const {
        if (scope.qualify || &scope != current_) return quoteName(source.qualifier) + "." + quoteName(column.name);
        return quoteName(column.name);
    }

    Expr columnExpr(const Scope& scope, const Source& source, const ColumnInfo& column) const {
        Expr e;
        e.sql = columnSql(scope, source, column);
        e.kind = column.kind;
        e.isColumn = true;
        e.column = &column;
        return e;
    }

    Expr resolve(const Scope& scope, const std::optional<std::string>& qualifier, const std::string& name) {
        const std::string written = qualifier ? *qualifier + "." + name : name;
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
        for (const Scope* s = &scope; s; s = s->outer) {
            const Source* found = nullptr;
            const ColumnInfo* column = nullptr;
            for (const auto& source : s->sources) {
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
                const Scope* saved = current_;
                current_ = s;
                Expr e = columnExpr(*s, *found, *column);
                current_ = saved;
                if (s != &scope) e.sql = quoteName(found->qualifier) + "." + quoteName(column->name);
                return e;
            }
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

    // ---- expressions
    Expr expression(const Scope& scope) { return orExpr(scope); }

    static Expr combine(std::string sql, ColumnKind kind, std::initializer_list<const Expr*> parts) {
        Expr e;
        e.sql = std::move(sql);
        e.kind = kind;
        for (const Expr* p : parts) e.aggregate = e.aggregate || p->aggregate;
        return e;
    }

    Expr orExpr(const Scope& scope) {
        Expr left = andExpr(scope);
        while (acceptWord("OR")) {
            Expr right = andExpr(scope);
            left = combine("(" + left.sql + " OR " + right.sql + ")", ColumnKind::Boolean, {&left, &right});
        }
        return left;
    }

    Expr andExpr(const Scope& scope) {
        Expr left = notExpr(scope);
        while (acceptWord("AND")) {
            Expr right = notExpr(scope);
            left = combine("(" + left.sql + " AND " + right.sql + ")", ColumnKind::Boolean, {&left, &right});
        }
        return left;
    }

    Expr notExpr(const Scope& scope) {
        if (acceptWord("NOT")) {
            Expr inner = notExpr(scope);
            return combine("(NOT " + inner.sql + ")", ColumnKind::Boolean, {&inner});
        }
        return comparison(scope);
    }

    static void checkComparable(const Expr& a, const Expr& b) {
        if (a.isNull || b.isNull) return;
        if ((isTextual(a.kind) && isNumeric(b.kind)) || (isNumeric(a.kind) && isTextual(b.kind)))
            raise(err::DataTypeMismatchInCriteria, "Data type mismatch in criteria expression.");
    }

    // A literal prefix of a LIKE pattern: the characters before the first wildcard.
    static std::string likePrefix(const std::string& pattern) {
        std::size_t end = pattern.find_first_of("*?#[");
        return pattern.substr(0, end == std::string::npos ? pattern.size() : end);
    }

    Expr comparison(const Scope& scope) {
        Expr left = concatenation(scope);
        const Token& t = peek();
        static constexpr std::string_view operators[] = {"=", "<>", "<=", ">=", "<", ">"};
        for (auto op : operators) {
            if (t.isSymbol(op)) {
                next();
                Expr right = concatenation(scope);
                checkComparable(left, right);
                if ((op == "=" || op == "<>") && !left.keyColumn.empty() && !isNumeric(right.kind)) {
                    // UCase(Trim(column)) compares as the column under JETKEY (case, leading and
                    // trailing blanks ignored), so that an index on the column in that collation
                    // serves it (SQLite 3.15 cannot be trusted with an OR of indexed expressions).
                    return combine("(" + left.keyColumn + " " + std::string(op) + " " + right.sql + " COLLATE JETKEY)",
                                   ColumnKind::Boolean, {&left, &right});
                }
                return combine("(" + left.sql + " " + std::string(op) + " " + right.sql + " COLLATE JETTEXT)",
                               ColumnKind::Boolean, {&left, &right});
            }
        }
        bool negated = false;
        if (peek().isWord("NOT") && (peek(1).isWord("LIKE") || peek(1).isWord("IN") || peek(1).isWord("BETWEEN"))) {
            next();
            negated = true;
        }
        if (acceptWord("LIKE")) {
            Expr pattern = concatenation(scope);
            std::string test = "jet_like(" + left.sql + ", " + pattern.sql + ")";
            if (negated) return combine("(NOT " + test + ")", ColumnKind::Boolean, {&left, &pattern});
            if (left.isColumn && isTextual(left.kind) && pattern.text) {
                const std::string prefix = likePrefix(*pattern.text);
                if (!runtime::rtrim(prefix).empty()) {
                    // The rows whose text starts with the prefix form one range of the collation,
                    // which lets an index on the column serve the search.
                    test = "(" + left.sql + " >= " + quoteText(prefix) + " COLLATE JETTEXT AND " + left.sql + " < " +
                           quoteText(prefix + "\xF4\x8F\xBF\xBF") + " COLLATE JETTEXT AND " + test + ")";
                }
            }
            return combine(test, ColumnKind::Boolean, {&left, &pattern});
        }
        if (acceptWord("IN")) {
            expectSymbol("(");
            std::string list;
            if (peek().isWord("SELECT")) {
                Translation sub = subSelect(scope);
                list = sub.sql;
            } else {
                while (true) {
                    Expr item = expression(scope);
                    checkComparable(left, item);
                    if (!list.empty()) list += ", ";
                    list += item.sql;
                    if (!acceptSymbol(",")) break;
                }
            }
            expectSymbol(")");
            const std::string subject = left.isColumn              ? left.sql
                                        : !left.keyColumn.empty() ? "(" + left.keyColumn + " COLLATE JETKEY)"
                                                                  : "(" + left.sql + " COLLATE JETTEXT)";
            return combine("(" + subject + (negated ? " NOT IN (" : " IN (") + list + "))", ColumnKind::Boolean,
                           {&left});
        }
        if (acceptWord("BETWEEN")) {
            Expr low = concatenation(scope);
            expectWord("AND");
            Expr high = concatenation(scope);
            checkComparable(left, low);
            checkComparable(left, high);
            std::string test = "(" + left.sql + " >= " + low.sql + " COLLATE JETTEXT AND " + left.sql + " <= " +
                               high.sql + " COLLATE JETTEXT)";
            if (negated) test = "(NOT " + test + ")";
            return combine(test, ColumnKind::Boolean, {&left, &low, &high});
        }
        if (negated) syntaxError();
        if (acceptWord("IS")) {
            const bool isNot = acceptWord("NOT");
            expectWord("NULL");
            return combine("(" + left.sql + (isNot ? " IS NOT NULL)" : " IS NULL)"), ColumnKind::Boolean, {&left});
        }
        return left;
    }

    Expr concatenation(const Scope& scope) {
        Expr left = additive(scope);
        while (acceptSymbol("&")) {
            Expr right = additive(scope);
            left = combine("(ifnull(jet_cstr(" + left.sql + "), '') || ifnull(jet_cstr(" + right.sql + "), ''))",
                           ColumnKind::Memo, {&left, &right});
        }
        return left;
    }

    Expr additive(const Scope& scope) {
        Expr left = modulo(scope);
        while (peek().isSymbol("+") || peek().isSymbol("-")) {
            const std::string op = next().text;
            Expr right = modulo(scope);
            if (op == "+" && isTextual(left.kind) && isTextual(right.kind)) {
                left = combine("(" + left.sql + " || " + right.sql + ")", ColumnKind::Memo, {&left, &right});
            } else {
                const ColumnKind kind = (left.kind == ColumnKind::Date || right.kind == ColumnKind::Date)
                                            ? ColumnKind::Date
                                        : (left.kind == ColumnKind::Long && right.kind == ColumnKind::Long)
                                            ? ColumnKind::Long
                                            : ColumnKind::Number;
                left = combine("(" + left.sql + " " + op + " " + right.sql + ")", kind, {&left, &right});
            }
        }
        return left;
    }

    Expr modulo(const Scope& scope) {
        Expr left = integerDivision(scope);
        while (acceptWord("MOD")) {
            Expr right = integerDivision(scope);
            left = combine("(CAST(ROUND(" + left.sql + ") AS INTEGER) % CAST(ROUND(" + right.sql + ") AS INTEGER))",
                           ColumnKind::Long, {&left, &right});
        }
        return left;
    }

    Expr integerDivision(const Scope& scope) {
        Expr left = multiplicative(scope);
        while (acceptSymbol("\\")) {
            Expr right = multiplicative(scope);
            left = combine("(CAST(ROUND(" + left.sql + ") AS INTEGER) / CAST(ROUND(" + right.sql + ") AS INTEGER))",
                           ColumnKind::Long, {&left, &right});
        }
        return left;
    }

    Expr multiplicative(const Scope& scope) {
        Expr left = unary(scope);
        while (peek().isSymbol("*") || peek().isSymbol("/")) {
            const std::string op = next().text;
            Expr right = unary(scope);
            if (op == "/")
                left = combine("(CAST(" + left.sql + " AS REAL) / " + right.sql + ")", ColumnKind::Number,
                               {&left, &right});
            else
                left = combine("(" + left.sql + " * " + right.sql + ")",
                               left.kind == ColumnKind::Long && right.kind == ColumnKind::Long ? ColumnKind::Long
                                                                                               : ColumnKind::Number,
                               {&left, &right});
        }
        return left;
    }

    Expr unary(const Scope& scope) {
        if (acceptSymbol("-")) {
            Expr inner = unary(scope);
            if (inner.number) {
                Expr e = inner;
                e.sql = "-" + inner.sql;
                e.number = -*inner.number;
                return e;
            }
            return combine("(-" + inner.sql + ")", inner.kind == ColumnKind::Long ? ColumnKind::Long : ColumnKind::Number,
                           {&inner});
        }
        if (acceptSymbol("+")) return unary(scope);
        return power(scope);
    }

    Expr power(const Scope& scope) {
        Expr left = primary(scope);
        while (acceptSymbol("^")) {
            Expr right = primary(scope);
            left = combine("jet_pow(" + left.sql + ", " + right.sql + ")", ColumnKind::Number, {&left, &right});
        }
        return left;
    }

    Expr primary(const Scope& scope) {
        const Token& t = peek();
        switch (t.type) {
            case TokenType::String: {
                next();
                Expr e;
                e.sql = quoteText(t.text);
                e.kind = ColumnKind::Text;
                e.text = t.text;
                return e;
            }
            case TokenType::Number: {
                next();
                Expr e;
                e.sql = t.text;
                e.kind = t.text.find_first_of(".eE") == std::string::npos && t.text.size() < 10 ? ColumnKind::Long
                                                                                                 : ColumnKind::Number;
                e.number = std::strtod(t.text.c_str(), nullptr);
                return e;
            }
            case TokenType::Date: {
                next();
                auto serial = parseJetDateLiteral(t.text);
                if (!serial)
                    raise(err::QueryExpressionSyntax,
                          "Syntax error in date in query expression '" + std::string(sql_.substr(t.begin, t.end - t.begin)) + "'.");
                Expr e;
                e.sql = serialLiteral(*serial);
                e.kind = ColumnKind::Date;
                e.date = *serial;
                return e;
            }
            case TokenType::Symbol: {
                if (t.isSymbol("(")) {
                    next();
                    if (peek().isWord("SELECT")) {
                        Translation sub = subSelect(scope);
                        expectSymbol(")");
                        Expr e;
                        e.sql = "(" + sub.sql + ")";
                        e.kind = sub.select.fields.size() == 1 ? sub.select.fields[0].kind : ColumnKind::Unknown;
                        return e;
                    }
                    Expr inner = expression(scope);
                    expectSymbol(")");
                    Expr e = inner;
                    e.sql = "(" + inner.sql + ")";
                    e.isColumn = false;
                    // A parenthesised column still compares as the column.
                    if (inner.isColumn) {
                        e.isColumn = true;
                        e.sql = inner.sql;
                    }
                    return e;
                }
                syntaxError();
            }
            case TokenType::Word: {
                if (t.isWord("NULL")) {
                    next();
                    Expr e;
                    e.sql = "NULL";
                    e.isNull = true;
                    return e;
                }
                if (t.isWord("TRUE") || t.isWord("FALSE")) {
                    next();
                    Expr e;
                    e.sql = t.isWord("TRUE") ? "-1" : "0";
                    e.kind = ColumnKind::Boolean;
                    return e;
                }
                if (t.isWord("EXISTS")) {
                    next();
                    expectSymbol("(");
                    if (!peek().isWord("SELECT")) syntaxError();
                    Translation sub = subSelect(scope);
                    expectSymbol(")");
                    Expr e;
                    e.sql = "(EXISTS (" + sub.sql + "))";
                    e.kind = ColumnKind::Boolean;
                    return e;
                }
                // Left( and Right( are the text functions, not the joins.
                if ((t.isWord("LEFT") || t.isWord("RIGHT")) && peek(1).isSymbol("(")) return functionCall(scope);
                if (isReserved(t)) syntaxError();
                if (peek(1).isSymbol("(")) return functionCall(scope);
                return nameReference(scope);
            }
            case TokenType::Bracketed: return nameReference(scope);
            case TokenType::End: syntaxError();
        }
        syntaxError();
    }

    // name, [name], qualifier.name, [qualifier].[name]
    Expr nameReference(const Scope& scope) {
        const Token& first = next();
        if (peek().isSymbol(".") &&
            (peek(1).type == TokenType::Word || peek(1).type == TokenType::Bracketed) && !isReserved(peek(1))) {
            next();
            const Token& second = next();
            return resolve(scope, first.text, second.text);
        }
        return resolve(scope, std::nullopt, first.text);
    }

    Expr functionCall(const Scope& scope) {
        const Token& nameToken = next();
        std::string name = nameToken.text;
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        expectSymbol("(");
        std::vector<Expr> args;
        bool star = false;
        if (peek().isSymbol("*") && peek(1).isSymbol(")")) {
            next();
            star = true;
        } else if (!peek().isSymbol(")")) {
            while (true) {
                args.push_back(expression(scope));
                if (!acceptSymbol(",")) break;
            }
        }
        expectSymbol(")");
        auto argList = [&] {
            std::string list;
            for (const auto& a : args) {
                if (!list.empty()) list += ", ";
                list += a.sql;
            }
            return list;
        };
        auto need = [&](std::size_t low, std::size_t high) {
            if (star || args.size() < low || args.size() > high) {
                raise(err::QueryExpressionSyntax, "Wrong number of arguments used with function in query expression '" +
                                                      std::string(sql_.substr(nameToken.begin, peek().begin - nameToken.begin)) + "'.");
            }
        };
        Expr e;
        for (const auto& a : args) e.aggregate = e.aggregate || a.aggregate;
        auto simple = [&](const char* function, ColumnKind kind, std::size_t low, std::size_t high) {
            need(low, high);
            e.sql = std::string(function) + "(" + argList() + ")";
            e.kind = kind;
            return e;
        };
        if (name == "COUNT") {
            if (!star) need(1, 1);
            e.sql = star ? "count(*)" : "count(" + argList() + ")";
            e.kind = ColumnKind::Long;
            e.aggregate = true;
            return e;
        }
        if (name == "SUM" || name == "AVG") {
            need(1, 1);
            e.sql = (name == "SUM" ? "sum(" : "avg(") + argList() + ")";
            e.kind = ColumnKind::Number;
            e.aggregate = true;
            return e;
        }
        if (name == "MIN" || name == "MAX") {
            need(1, 1);
            e.sql = (name == "MIN" ? "min(" : "max(") + argList() + ")";
            e.kind = args[0].kind;
            e.aggregate = true;
            return e;
        }
        if (name == "ISNULL") {
            need(1, 1);
            e.sql = "(" + args[0].sql + " IS NULL)";
            e.kind = ColumnKind::Boolean;
            return e;
        }
        if (name == "NZ") {
            need(1, 2);
            e.sql = "ifnull(" + args[0].sql + ", " + (args.size() == 2 ? args[1].sql : std::string("''")) + ")";
            e.kind = args[0].kind;
            return e;
        }
        if (name == "UCASE") {
            simple("jet_ucase", ColumnKind::Memo, 1, 1);
            if (args[0].isColumn && isTextual(args[0].kind)) e.upperColumn = args[0].sql;
            e.keyColumn = args[0].trimmedColumn;
            return e;
        }
        if (name == "TRIM") {
            simple("jet_trim", ColumnKind::Memo, 1, 1);
            if (args[0].isColumn && isTextual(args[0].kind)) e.trimmedColumn = args[0].sql;
            e.keyColumn = args[0].upperColumn;
            return e;
        }
        if (name == "LCASE") return simple("jet_lcase", ColumnKind::Memo, 1, 1);
        if (name == "LTRIM") return simple("jet_ltrim", ColumnKind::Memo, 1, 1);
        if (name == "RTRIM") return simple("jet_rtrim", ColumnKind::Memo, 1, 1);
        if (name == "LEN") return simple("jet_len", ColumnKind::Long, 1, 1);
        if (name == "LEFT") return simple("jet_left", ColumnKind::Memo, 2, 2);
        if (name == "RIGHT") return simple("jet_right", ColumnKind::Memo, 2, 2);
        if (name == "MID") return simple("jet_mid", ColumnKind::Memo, 2, 3);
        if (name == "INSTR") return simple("jet_instr", ColumnKind::Long, 2, 3);
        if (name == "VAL") return simple("jet_val", ColumnKind::Number, 1, 1);
        if (name == "CSTR") return simple("jet_cstr", ColumnKind::Memo, 1, 1);
        if (name == "CDBL") return simple("jet_cdbl", ColumnKind::Number, 1, 1);
        if (name == "CLNG") return simple("jet_clng", ColumnKind::Long, 1, 1);
        if (name == "ABS") return simple("abs", args.empty() ? ColumnKind::Number : args[0].kind, 1, 1);
        if (name == "INT") return simple("jet_int", ColumnKind::Number, 1, 1);
        if (name == "YEAR") return simple("jet_year", ColumnKind::Long, 1, 1);
        if (name == "MONTH") return simple("jet_month", ColumnKind::Long, 1, 1);
        if (name == "DAY") return simple("jet_day", ColumnKind::Long, 1, 1);
        raise(err::UndefinedFunction, "Undefined function '" + nameToken.text + "' in expression.");
    }

    // ---- statements
    Translation subSelect(const Scope& outer) {
        const Clause savedClause = clause_;
        const std::size_t savedStart = clauseStart_, savedStartToken = clauseStartToken_;
        const bool savedComma = clauseComma_;
        Translation t = select(&outer);
        clause_ = savedClause;
        clauseStart_ = savedStart;
        clauseStartToken_ = savedStartToken;
        clauseComma_ = savedComma;
        return t;
    }

    const TableInfo& table(const Token& name) {
        if (name.type != TokenType::Word && name.type != TokenType::Bracketed) syntaxError();
        if (name.type == TokenType::Word && isReserved(name)) syntaxError();
        const TableInfo* info = schema_.table(name.text);
        if (!info)
            raise(err::InputTableNotFound, "The database engine cannot find the input table or query '" + name.text +
                                               "'. Make sure it exists and that its name is spelled correctly.");
        return *info;
    }

    // FROM a, b, c [AS x] | a INNER JOIN b ON ... (parentheses allowed around joins).
    std::string fromList(Scope& scope) {
        enterClause(Clause::From);
        std::string sql;
        while (true) {
            if (!sql.empty()) sql += ", ";
            sql += joinedTable(scope);
            if (!acceptSymbol(",")) break;
        }
        return sql;
    }

    std::string tableReference(Scope& scope) {
        if (acceptSymbol("(")) {
            std::string inner = joinedTable(scope);
            if (!acceptSymbol(")")) {
                clause_ = Clause::From;
                syntaxError();
            }
            return "(" + inner + ")";
        }
        const Token& name = next();
        const TableInfo& info = table(name);
        Source source{info.name, &info};
        std::string sql = quoteName(info.name);
        bool aliased = acceptWord("AS");
        if (aliased || ((peek().type == TokenType::Word && !isReserved(peek())) || peek().type == TokenType::Bracketed)) {
            const Token& alias = next();
            if ((alias.type != TokenType::Word && alias.type != TokenType::Bracketed) || isReserved(alias)) {
                clause_ = Clause::From;
                syntaxError();
            }
            source.qualifier = alias.text;
            sql += " AS " + quoteName(alias.text);
        }
        for (const auto& existing : scope.sources) {
            if (sameName(existing.qualifier, source.qualifier)) {
                clause_ = Clause::From;
                syntaxError();
            }
        }
        scope.sources.push_back(source);
        return sql;
    }

    std::string joinedTable(Scope& scope) {
        std::string sql = tableReference(scope);
        while (true) {
            std::string kind;
            if (acceptWord("INNER")) {
                kind = " INNER JOIN ";
            } else if (acceptWord("LEFT")) {
                acceptWord("OUTER");
                kind = " LEFT JOIN ";
            } else {
                break;
            }
            if (!acceptWord("JOIN")) {
                clause_ = Clause::From;
                syntaxError();
            }
            std::string right = tableReference(scope);
            if (!acceptWord("ON")) {
                clause_ = Clause::From;
                syntaxError();
            }
            scope.qualify = true;
            const Scope* saved = current_;
            current_ = &scope;
            enterClause(Clause::Expression);
            Expr on = expression(scope);
            current_ = saved;
            clause_ = Clause::From;
            sql += kind + right + " ON " + on.sql;
        }
        return sql;
    }

    // Skips to the FROM of this select (same depth), returning its token index, or none.
    std::optional<std::size_t> findFrom() const {
        int depth = 0;
        for (std::size_t i = pos_; i < tokens_.tokens.size(); ++i) {
            const Token& t = tokens_.tokens[i];
            if (t.type == TokenType::End) break;
            if (t.isSymbol("(")) ++depth;
            if (t.isSymbol(")")) {
                if (--depth < 0) break;
            }
            if (depth == 0 && t.isWord("FROM")) return i;
        }
        return std::nullopt;
    }

    struct SelectItem {
        Expr expr;
        std::string name;
        bool named = false;
        ResultField field;
    };

    Translation select(const Scope* outer) {
        expectWord("SELECT");
        enterClause(Clause::Select);
        bool distinct = false;
        if (acceptWord("DISTINCT"))
            distinct = true;
        else
            acceptWord("DISTINCTROW");  // whole rows of one table: the plain select
        std::optional<std::string> top;
        if (acceptWord("TOP")) {
            if (peek().type != TokenType::Number) syntaxError();
            top = next().text;
        }
        Scope scope;
        scope.outer = outer;
        const std::size_t listStart = pos_;
        std::size_t afterFrom = pos_;
        std::string fromSql;
        auto fromIndex = findFrom();
        if (fromIndex) {
            pos_ = *fromIndex + 1;
            fromSql = fromList(scope);
            afterFrom = pos_;
        }
        scope.qualify = scope.qualify || scope.sources.size() > 1;
        const Scope* savedCurrent = current_;
        current_ = &scope;

        // The select list, now that the sources are known.
        pos_ = listStart;
        std::vector<SelectItem> items;
        int unnamed = 1000;
        auto addColumns = [&](const Source& source) {
            for (const auto& column : source.table->columns) {
                SelectItem item;
                item.expr = columnExpr(scope, source, column);
                item.name = column.name;
                item.field = ResultField{column.name, column.kind, column.size, column.name};
                items.push_back(std::move(item));
            }
        };
        std::vector<std::string> itemQualifiers;
        while (true) {
            enterClause(Clause::Expression, true);
            if (peek().isSymbol("*")) {
                next();
                if (scope.sources.empty()) {
                    clause_ = Clause::Select;
                    syntaxError();
                }
                for (const auto& source : scope.sources) {
                    std::size_t before = items.size();
                    addColumns(source);
                    for (std::size_t i = before; i < items.size(); ++i) itemQualifiers.push_back(source.qualifier);
                }
            } else if ((peek().type == TokenType::Word || peek().type == TokenType::Bracketed) && peek(1).isSymbol(".") &&
                       peek(2).isSymbol("*")) {
                const Token& q = next();
                next();
                next();
                const Source* source = nullptr;
                for (const auto& s : scope.sources) {
                    if (sameName(s.qualifier, q.text) || sameName(s.table->name, q.text))
                        source = &s;
                }
                if (!source) unknownName(scope, q.text + ".*");
                std::size_t before = items.size();
                addColumns(*source);
                for (std::size_t i = before; i < items.size(); ++i) itemQualifiers.push_back(source->qualifier);
            } else {
                if (peek().isWord("FROM") || atEnd()) {
                    clause_ = Clause::Select;
                    syntaxError();
                }
                const std::size_t exprStart = pos_;
                SelectItem item;
                item.expr = expression(scope);
                std::string qualifier;
                if (item.expr.isColumn && pos_ - exprStart >= 3 && tokens_.tokens[exprStart + 1].isSymbol("."))
                    qualifier = tokens_.tokens[exprStart].text;
                if (acceptWord("AS")) {
                    const Token& alias = next();
                    if (alias.type != TokenType::Word && alias.type != TokenType::Bracketed) syntaxError();
                    item.name = alias.text;
                    item.named = true;
                } else if (item.expr.isColumn) {
                    item.name = item.expr.column->name;
                } else {
                    item.name = "Expr" + std::to_string(unnamed++);
                }
                item.field.name = item.name;
                item.field.kind = item.expr.kind;
                item.field.size = item.expr.column ? item.expr.column->size : 0;
                if (item.expr.isColumn && !item.named) item.field.baseColumn = item.expr.column->name;
                if (item.expr.isColumn && item.named) item.field.baseColumn = item.expr.column->name;
                if (qualifier.empty() && item.expr.isColumn) {
                    for (const auto& s : scope.sources) {
                        if (s.table->find(item.expr.column->name) == item.expr.column) qualifier = s.qualifier;
                    }
                }
                itemQualifiers.push_back(qualifier);
                items.push_back(std::move(item));
            }
            if (!acceptSymbol(",")) break;
        }
        if (fromIndex) {
            if (pos_ != *fromIndex) syntaxError();
            pos_ = afterFrom;
        } else if (!atEnd() && !peek().isSymbol(";") && !peek().isSymbol(")")) {
            syntaxError();
        }

        // Two fields of one name are told apart by their tables, as the desktop engine did.
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].named) continue;
            bool duplicate = false;
            for (std::size_t j = 0; j < items.size(); ++j) {
                if (i != j && sameName(items[i].field.name, items[j].field.name)) duplicate = true;
            }
            if (duplicate && !itemQualifiers[i].empty()) items[i].field.name = itemQualifiers[i] + "." + items[i].name;
        }

        std::vector<AliasExpression> aliases;
        for (const auto& item : items) {
            if (item.named) aliases.push_back(AliasExpression{item.name, item.expr.sql, item.expr.kind});
        }
        scope.aliases = &aliases;

        std::string whereSql, groupSql, havingSql, orderSql;
        bool aggregate = false;
        for (const auto& item : items) aggregate = aggregate || item.expr.aggregate;
        if (acceptWord("WHERE")) {
            enterClause(Clause::Expression);
            const auto* savedAliases = scope.aliases;
            scope.aliases = nullptr;
            whereSql = expression(scope).sql;
            scope.aliases = savedAliases;
        }
        if (acceptWord("GROUP")) {
            expectWord("BY");
            while (true) {
                enterClause(Clause::Expression, true);
                Expr g = expression(scope);
                if (!groupSql.empty()) groupSql += ", ";
                groupSql += g.sql + (isTextual(g.kind) && !g.isColumn ? " COLLATE JETTEXT" : "");
                if (!acceptSymbol(",")) break;
            }
        }
        if (acceptWord("HAVING")) {
            enterClause(Clause::Expression);
            havingSql = expression(scope).sql;
        }
        if (acceptWord("ORDER")) {
            if (!acceptWord("BY")) {
                clause_ = Clause::OrderBy;
                syntaxError();
            }
            while (true) {
                enterClause(Clause::OrderBy, true);
                Expr o = expression(scope);
                if (!orderSql.empty()) orderSql += ", ";
                orderSql += o.sql + (isTextual(o.kind) && !o.isColumn ? " COLLATE JETTEXT" : "");
                if (acceptWord("DESC"))
                    orderSql += " DESC";
                else
                    acceptWord("ASC");
                if (!acceptSymbol(",")) break;
            }
        }
        current_ = savedCurrent;

        Translation result;
        result.kind = StatementKind::Select;
        std::string list;
        for (const auto& item : items) {
            if (!list.empty()) list += ", ";
            list += item.expr.sql;
        }
        std::string tail;
        if (!whereSql.empty()) tail += " WHERE " + whereSql;
        if (!groupSql.empty()) tail += " GROUP BY " + groupSql;
        if (!havingSql.empty()) tail += " HAVING " + havingSql;
        std::string orderTail = orderSql.empty() ? "" : " ORDER BY " + orderSql;
        std::string limitTail = top ? " LIMIT " + *top : "";
        result.sql = std::string("SELECT ") + (distinct ? "DISTINCT " : "") + list +
                     (fromSql.empty() ? "" : " FROM " + fromSql) + tail + orderTail + limitTail;
        SelectPlan& plan = result.select;
        for (auto& item : items) plan.fields.push_back(item.field);
        plan.aliases = aliases;
        plan.fromSql = fromSql;
        plan.whereSql = whereSql.empty() ? "1" : whereSql;
        plan.keyset = scope.sources.size() == 1 && !distinct && groupSql.empty() && havingSql.empty() && !aggregate &&
                      fromSql.find(" JOIN ") == std::string::npos;
        if (plan.keyset) {
            const Source& source = scope.sources.front();
            plan.table = source.table->name;
            plan.qualifier = source.qualifier;
            const std::string rowid = quoteName(source.qualifier) + ".rowid";
            plan.keysetSql = "SELECT " + rowid + " FROM " + fromSql + tail + orderTail + limitTail;
            plan.rowSql = "SELECT " + list + " FROM " + fromSql + " WHERE " + rowid + " = ?1";
        } else {
            for (auto& f : plan.fields) f.baseColumn.clear();
        }
        return result;
    }

    // A literal value given for a column is converted to the column's type as the engine did.
    std::string valueFor(const ColumnInfo& column, const Expr& value) {
        if (value.isNull) return "NULL";
        if (isNumeric(column.kind) && column.kind != ColumnKind::Date && value.text) {
            try {
                return serialLiteral(runtime::toDouble(*value.text, runtime::Locale::fallback()));
            } catch (const runtime::RuntimeError&) {
                raise(err::DataTypeConversion);
            }
        }
        if (column.kind == ColumnKind::Date && value.text) {
            try {
                return serialLiteral(runtime::toDate(*value.text).serial);
            } catch (const runtime::RuntimeError&) {
                raise(err::DataTypeConversion);
            }
        }
        if (isTextual(column.kind)) {
            if (value.date) return quoteText(runtime::toText(runtime::DateValue{*value.date}));
            if (value.number) return quoteText(runtime::toText(*value.number, runtime::Locale::fallback()));
        }
        return value.sql;
    }

    Translation update() {
        enterClause(Clause::Update);
        expectWord("UPDATE");
        Scope scope;
        const TableInfo& info = table(next());
        scope.sources.push_back(Source{info.name, &info});
        current_ = &scope;
        if (!acceptWord("SET")) syntaxError();
        std::string sets;
        while (true) {
            enterClause(Clause::Update);
            const Token& target = next();
            if ((target.type != TokenType::Word && target.type != TokenType::Bracketed) || isReserved(target)) syntaxError();
            std::string columnName = target.text;
            if (peek().isSymbol(".")) {
                if (!sameName(target.text, info.name)) unknownName(scope, target.text);
                next();
                columnName = next().text;
            }
            const ColumnInfo* column = info.find(columnName);
            if (!column) unknownName(scope, columnName);
            expectSymbol("=");
            enterClause(Clause::Expression, true);
            Expr value = expression(scope);
            if (!sets.empty()) sets += ", ";
            sets += quoteName(column->name) + " = " + valueFor(*column, value);
            if (!acceptSymbol(",")) break;
        }
        Translation result;
        result.kind = StatementKind::Update;
        result.table = info.name;
        result.sql = "UPDATE " + quoteName(info.name) + " SET " + sets;
        if (acceptWord("WHERE")) {
            enterClause(Clause::Expression);
            result.sql += " WHERE " + expression(scope).sql;
        }
        return result;
    }

    Translation deleteStatement() {
        enterClause(Clause::Delete);
        expectWord("DELETE");
        if (!acceptSymbol("*")) {
            if ((peek().type == TokenType::Word || peek().type == TokenType::Bracketed) && !peek().isWord("FROM") &&
                peek(1).isSymbol(".") && peek(2).isSymbol("*")) {
                next();
                next();
                next();
            }
        }
        if (!acceptWord("FROM")) syntaxError();
        Scope scope;
        const TableInfo& info = table(next());
        scope.sources.push_back(Source{info.name, &info});
        current_ = &scope;
        Translation result;
        result.kind = StatementKind::Delete;
        result.table = info.name;
        result.sql = "DELETE FROM " + quoteName(info.name);
        if (acceptWord("WHERE")) {
            enterClause(Clause::Expression);
            result.sql += " WHERE " + expression(scope).sql;
        }
        return result;
    }

    Translation insert() {
        enterClause(Clause::Insert);
        expectWord("INSERT");
        if (!acceptWord("INTO")) syntaxError();
        Scope scope;
        const TableInfo& info = table(next());
        current_ = &scope;
        std::vector<const ColumnInfo*> columns;
        if (acceptSymbol("(")) {
            while (true) {
                const Token& name = next();
                if (name.type != TokenType::Word && name.type != TokenType::Bracketed) syntaxError();
                const ColumnInfo* column = info.find(name.text);
                if (!column)
                    raise(err::UnknownInsertField, "The INSERT INTO statement contains the following unknown field name: '" +
                                                       name.text + "'. Make sure you have typed the name correctly, and try "
                                                       "the operation again.");
                columns.push_back(column);
                if (!acceptSymbol(",")) break;
            }
            expectSymbol(")");
        } else {
            for (const auto& c : info.columns) columns.push_back(&c);
        }
        std::string columnList;
        for (const auto* c : columns) {
            if (!columnList.empty()) columnList += ", ";
            columnList += quoteName(c->name);
        }
        Translation result;
        result.kind = StatementKind::Insert;
        result.table = info.name;
        if (peek().isWord("SELECT")) {
            Translation source = select(nullptr);
            if (source.select.fields.size() != columns.size()) raise(err::ValueCountMismatch);
            result.sql = "INSERT INTO " + quoteName(info.name) + " (" + columnList + ") " + source.sql;
            return result;
        }
        if (!acceptWord("VALUES")) syntaxError();
        expectSymbol("(");
        std::vector<Expr> values;
        while (true) {
            enterClause(Clause::Expression, true);
            values.push_back(expression(scope));
            if (!acceptSymbol(",")) break;
        }
        clause_ = Clause::Insert;
        expectSymbol(")");
        if (values.size() != columns.size()) raise(err::ValueCountMismatch);
        std::string valueList;
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (!valueList.empty()) valueList += ", ";
            valueList += valueFor(*columns[i], values[i]);
        }
        result.sql = "INSERT INTO " + quoteName(info.name) + " (" + columnList + ") VALUES (" + valueList + ")";
        return result;
    }

    std::string ddlName() {
        const Token& t = next();
        if ((t.type != TokenType::Word && t.type != TokenType::Bracketed) || isReserved(t)) syntaxError();
        return t.text;
    }

    Translation createTable() {
        Translation result;
        result.kind = StatementKind::CreateTable;
        const std::string name = ddlName();
        result.table = name;
        expectSymbol("(");
        std::vector<std::string> parts;
        while (true) {
            if (acceptWord("CONSTRAINT")) {
                ddlName();
                std::string kind;
                if (acceptWord("PRIMARY")) {
                    expectWord("KEY");
                    kind = "PRIMARY KEY";
                } else if (acceptWord("UNIQUE")) {
                    kind = "UNIQUE";
                } else {
                    syntaxError();
                }
                expectSymbol("(");
                std::string keys;
                while (true) {
                    if (!keys.empty()) keys += ", ";
                    keys += quoteName(ddlName()) + " COLLATE JETTEXT";
                    if (!acceptSymbol(",")) break;
                }
                expectSymbol(")");
                parts.push_back(kind + " (" + keys + ")");
            } else {
                const std::string column = ddlName();
                const Token& type = next();
                if (type.type != TokenType::Word) syntaxError();
                std::string typeName = runtime::ucase(type.text);
                int size = 0;
                if (acceptSymbol("(")) {
                    if (peek().type != TokenType::Number) syntaxError();
                    size = std::atoi(next().text.c_str());
                    expectSymbol(")");
                }
                ColumnInfo info = columnFromDeclaredType(column, typeName + (size ? "(" + std::to_string(size) + ")" : ""));
                if (typeName == "TEXT" && size == 0) info = ColumnInfo{column, ColumnKind::Text, 255};
                if (typeName == "MEMO" || typeName == "LONGTEXT") info.kind = ColumnKind::Memo;
                if (info.kind == ColumnKind::Unknown) syntaxError();
                std::string part = quoteName(column) + " " + declaredType(info.kind, info.size) + " COLLATE JETTEXT";
                while (true) {
                    if (acceptWord("NOT")) {
                        expectWord("NULL");
                        part += " NOT NULL";
                    } else if (acceptWord("PRIMARY")) {
                        expectWord("KEY");
                        part += " PRIMARY KEY";
                    } else if (acceptWord("UNIQUE")) {
                        part += " UNIQUE";
                    } else {
                        break;
                    }
                }
                parts.push_back(part);
            }
            if (!acceptSymbol(",")) break;
        }
        expectSymbol(")");
        std::string body;
        for (const auto& p : parts) body += (body.empty() ? "" : ", ") + p;
        result.sql = "CREATE TABLE " + quoteName(name) + " (" + body + ")";
        return result;
    }

    Translation createIndex(bool unique) {
        Translation result;
        result.kind = StatementKind::CreateIndex;
        const std::string name = ddlName();
        expectWord("ON");
        Scope scope;
        const TableInfo& info = table(next());
        scope.sources.push_back(Source{info.name, &info});
        current_ = &scope;
        result.table = info.name;
        expectSymbol("(");
        std::string keys;
        while (true) {
            enterClause(Clause::Expression, true);
            Expr key = expression(scope);
            clause_ = Clause::Ddl;
            if (!keys.empty()) keys += ", ";
            // A column keeps the collation of its table; UCase(Trim(column)) is the column under JETKEY,
            // the way comparisons with it are written (see comparison()).
            if (!key.keyColumn.empty())
                keys += key.keyColumn + " COLLATE JETKEY";
            else
                keys += key.isColumn ? key.sql + " COLLATE JETTEXT" : key.sql;
            if (acceptWord("DESC"))
                keys += " DESC";
            else
                acceptWord("ASC");
            if (!acceptSymbol(",")) break;
        }
        expectSymbol(")");
        if (acceptWord("WITH")) {
            while (acceptWord("PRIMARY") || acceptWord("DISALLOW") || acceptWord("IGNORE") || acceptWord("NULL")) {
            }
        }
        result.sql = std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX " + quoteName(name) + " ON " +
                     quoteName(info.name) + " (" + keys + ")";
        return result;
    }

    std::string_view sql_;
    SchemaSource& schema_;
    Tokens tokens_;
    std::size_t pos_ = 0;
    Clause clause_;
    std::size_t clauseStart_ = 0;
    std::size_t clauseStartToken_ = 0;
    bool clauseComma_ = false;
    const Scope* current_ = nullptr;  // the scope whose columns are written unqualified
};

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
    } else if (first.isWord("CREATE")) {
        next();
        clause_ = Clause::Ddl;
        if (acceptWord("TABLE")) {
            result = createTable();
        } else {
            const bool unique = acceptWord("UNIQUE");
            if (!acceptWord("INDEX")) syntaxError();
            result = createIndex(unique);
        }
    } else if (first.isWord("DROP")) {
        next();
        clause_ = Clause::Ddl;
        if (acceptWord("TABLE")) {
            const TableInfo& info = table(next());
            result.kind = StatementKind::DropTable;
            result.table = info.name;
            result.sql = "DROP TABLE " + quoteName(info.name);
        } else if (acceptWord("INDEX")) {
            const std::string name = ddlName();
            if (acceptWord("ON")) table(next());
            result.kind = StatementKind::DropIndex;
            result.sql = "DROP INDEX " + quoteName(name);
        } else {
            syntaxError();
        }
    } else {
        raise(err::InvalidSqlStatement);
    }
    if (acceptSymbol(";") && !atEnd()) raise(err::CharactersAfterEnd, "Characters found after end of SQL statement.");
    if (!atEnd()) {
        // Something after a complete statement: inside a clause it is a missing operator.
        if (clause_ == Clause::Expression || clause_ == Clause::OrderBy) syntaxError();
        raise(err::CharactersAfterEnd);
    }
    return result;
}

}  // namespace

std::string serialLiteral(double serial) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", serial);
    std::string text = buffer;
    if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
    return text;
}

Translation translate(std::string_view sql, SchemaSource& schema) {
    Parser parser(sql, schema, Clause::Statement);
    return parser.statement();
}

std::string translateCriteria(std::string_view criteria, const SelectPlan& plan, SchemaSource& schema) {
    Parser parser(criteria, schema, Clause::Criteria);
    Scope scope;
    const TableInfo* info = schema.table(plan.table);
    if (!info) runtime::raise(runtime::err::InputTableNotFound);
    scope.sources.push_back(Source{plan.qualifier, info});
    scope.qualify = true;
    scope.aliases = &plan.aliases;
    scope.criteria = true;
    return parser.criteria(scope).sql;
}

std::string translateCriteriaOverFields(std::string_view criteria, const std::vector<ResultField>& fields,
                                        SchemaSource& schema) {
    Parser parser(criteria, schema, Clause::Criteria);
    Scope scope;
    scope.fieldParameters = &fields;
    scope.criteria = true;
    return parser.criteria(scope).sql;
}

}  // namespace dao::detail
