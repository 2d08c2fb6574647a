/*
 * Parses expressions by recursive descent, one method per precedence level from OR down to
 * primary. Each result is an Expr holding the target SQL, an inferred ColumnKind and flags that
 * outer levels read: bare column, literal value, NULL, aggregate, or a column under UCase, Trim,
 * LTrim or RTrim. Comparisons use those flags to choose collations on the file engine and jet_text
 * or jet_key wrappers on the server. Literals may be lifted into named parameters recorded in
 * lifted_. Function names map to the engines' functions, with their argument counts checked.
 */
#include "platform/dao/detail/sql_parser.h"

#include "platform/dao/detail/jet_functions.h"
#include "platform/runtime/error.h"
#include "platform/runtime/jet_errors.h"
#include "platform/runtime/text.h"

#include <cctype>
#include <cstdlib>
#include <initializer_list>
#include <utility>

namespace dao::detail::sql {

using runtime::raise;
namespace err = runtime::err;

namespace {

// combine builds a fresh Expr, so isColumn, keyColumn, the literal values and the column pointer
// do not survive an operator. Only aggregate is carried, and it is set when any part has it.
Expr combine(std::string sql, ColumnKind kind, std::initializer_list<const Expr*> parts) {
    Expr e;
    e.sql = std::move(sql);
    e.kind = kind;
    for (const Expr* p : parts) e.aggregate = e.aggregate || p->aggregate;
    return e;
}

// A field's type as a person says it, and what it asks of the value it is compared with.
std::string typeWords(ColumnKind kind) {
    switch (kind) {
        case ColumnKind::Text:
        case ColumnKind::Memo: return "text";
        case ColumnKind::Number:
        case ColumnKind::Long: return "a number";
        case ColumnKind::Date: return "a date";
        case ColumnKind::Boolean: return "Yes/No";
        case ColumnKind::Unknown: break;
    }
    return "of no known type";
}

std::string remedyFor(ColumnKind kind) {
    switch (kind) {
        case ColumnKind::Text:
        case ColumnKind::Memo: return "put the value in quotes";
        case ColumnKind::Number:
        case ColumnKind::Long: return "write the value without quotes";
        case ColumnKind::Date: return "write the value as #m/d/yyyy#";
        case ColumnKind::Boolean: return "write True or False";
        case ColumnKind::Unknown: break;
    }
    return {};
}

// Text and numbers never compare. The refusal names the field whose type the other side missed,
// so that whoever typed the statement sees which value wants quotes and which none.
void checkComparable(const Expr& a, const Expr& b) {
    // A NULL on either side is always allowed; only a textual kind against a kind isNumeric
    // accepts is refused.
    if (a.isNull || b.isNull) return;
    if (!(isTextual(a.kind) && isNumeric(b.kind)) && !(isNumeric(a.kind) && isTextual(b.kind))) return;
    std::string description = "Data type mismatch in criteria expression.";
    // For example, Name = 5 with Name a Text column reports that Name is text and adds the remedy,
    // since 5 is a number literal.
    if (a.column && b.column)
        description += " " + a.column->name + " is " + typeWords(a.column->kind) + ", " + b.column->name + " is " +
                       typeWords(b.column->kind);
    else if (a.column || b.column) {
        const ColumnInfo& field = a.column ? *a.column : *b.column;
        const Expr& value = a.column ? b : a;
        description += " " + field.name + " is " + typeWords(field.kind);
        if (value.text || value.number || value.date) description += ": " + remedyFor(field.kind);
    }
    raise(err::DataTypeMismatchInCriteria, description);
}

// On the server, texts compare as their keys: upper-cased without trailing blanks (jet_text) or
// without blanks on either side (jet_key), as the indexes on them are made.
std::string serverKey(const char* function, const std::string& sql) { return std::string(function) + "(" + sql + ")"; }
bool comparesText(const Expr& a, const Expr& b) { return isTextual(a.kind) || isTextual(b.kind); }

// An operand of & as the text it stands for: a date as a date is written, not as its serial.
std::string asText(const Expr& e) {
    // Other operands go through jet_cstr, so numbers join as their text.
    return e.kind == ColumnKind::Date ? dateText(e.sql) : "jet_cstr(" + e.sql + ")";
}

// MOD and integer division: each side rounded to a whole number first.
Expr wholeNumberOperation(const Expr& left, std::string_view op, const Expr& right) {
    // The cast is to BIGINT on the server and INTEGER on the file engine. For example, 7.6 MOD 2
    // rounds 7.6 to 8 first and gives 0.
    const std::string whole = target() == Engine::Server ? ") AS BIGINT)" : ") AS INTEGER)";
    return combine("(CAST(ROUND(" + left.sql + whole + " " + std::string(op) + " CAST(ROUND(" + right.sql + whole + ")",
                   ColumnKind::Long, {&left, &right});
}

// A literal prefix of a LIKE pattern: the characters before the first wildcard.
std::string likePrefix(const std::string& pattern) {
    // For example, 'Smi*th' gives 'Smi', and a pattern without wildcards is its own prefix.
    std::size_t end = pattern.find_first_of("*?#[");
    return pattern.substr(0, end == std::string::npos ? pattern.size() : end);
}

}  // namespace

Expr Parser::expression(const Scope& scope) {
    const Nesting level(*this);
    return orExpr(scope);
}

// Operands joined left to right by OR or by AND.
Expr Parser::logical(const Scope& scope, std::string_view word, Expr (Parser::*operand)(const Scope&)) {
    Expr left = (this->*operand)(scope);
    // Operators group to the left: a OR b OR c becomes ((a OR b) OR c).
    while (acceptWord(word)) {
        Expr right = (this->*operand)(scope);
        left = combine("(" + left.sql + " " + std::string(word) + " " + right.sql + ")", ColumnKind::Boolean,
                       {&left, &right});
    }
    return left;
}

Expr Parser::orExpr(const Scope& scope) { return logical(scope, "OR", &Parser::andExpr); }

Expr Parser::andExpr(const Scope& scope) { return logical(scope, "AND", &Parser::notExpr); }

Expr Parser::notExpr(const Scope& scope) {
    if (acceptWord("NOT")) {
        const Nesting level(*this);
        // NOT recurses, so NOT NOT x nests two NOTs around the comparison.
        Expr inner = notExpr(scope);
        return combine("(NOT " + inner.sql + ")", ColumnKind::Boolean, {&inner});
    }
    return comparison(scope);
}

Expr Parser::comparison(const Scope& scope) {
    Expr left = concatenation(scope);
    const Token& t = peek();
    static constexpr std::string_view operators[] = {"=", "<>", "<=", ">=", "<", ">"};
    for (auto op : operators) {
        if (t.isSymbol(op)) {
            next();
            Expr right = concatenation(scope);
            checkComparable(left, right);
            if (target() == Engine::Server) {
                // On the server, = or <> between a UCase/Trim-wrapped column and a non-number
                // compares both sides through jet_key. Any other comparison involving text goes
                // through jet_text, and the rest stay plain.
                if ((op == "=" || op == "<>") && !left.keyColumn.empty() && !isNumeric(right.kind))
                    return combine("(" + serverKey("jet_key", left.keyColumn) + " " + std::string(op) + " " +
                                       serverKey("jet_key", right.sql) + ")",
                                   ColumnKind::Boolean, {&left, &right});
                if (comparesText(left, right))
                    return combine("(" + serverKey("jet_text", left.sql) + " " + std::string(op) + " " +
                                       serverKey("jet_text", right.sql) + ")",
                                   ColumnKind::Boolean, {&left, &right});
                return combine("(" + left.sql + " " + std::string(op) + " " + right.sql + ")", ColumnKind::Boolean,
                               {&left, &right});
            }
            if ((op == "=" || op == "<>") && !left.keyColumn.empty() && !isNumeric(right.kind)) {
                // UCase(Trim(column)) compares as the column under JETKEY (case, leading and
                // trailing blanks ignored), so that an index on the column in that collation
                // serves it (SQLite 3.15 cannot be trusted with an OR of indexed expressions).
                return combine("(" + left.keyColumn + " " + std::string(op) + " " + right.sql + " COLLATE JETKEY)",
                               ColumnKind::Boolean, {&left, &right});
            }
            // Every other file-engine comparison carries COLLATE JETTEXT, including comparisons
            // between numbers.
            return combine("(" + left.sql + " " + std::string(op) + " " + right.sql + " COLLATE JETTEXT)",
                           ColumnKind::Boolean, {&left, &right});
        }
    }
    bool negated = false;
    // NOT is taken here only when LIKE, IN or BETWEEN follows, because a NOT leading the whole
    // term was already consumed by notExpr.
    if (peek().isWord("NOT") && (peek(1).isWord("LIKE") || peek(1).isWord("IN") || peek(1).isWord("BETWEEN"))) {
        next();
        negated = true;
    }
    if (acceptWord("LIKE")) {
        Expr pattern = concatenation(scope);
        std::string test = "jet_like(" + left.sql + ", " + pattern.sql + ")";
        // A negated LIKE gets no range and stays the bare jet_like test.
        if (negated) return combine("(NOT " + test + ")", ColumnKind::Boolean, {&left, &pattern});
        // The range is added only for a bare text column matched against a quoted pattern on the
        // file engine.
        if (left.isColumn && isTextual(left.kind) && pattern.text && target() == Engine::File) {
            readATextsValue_ = true;
            const std::string prefix = likePrefix(*pattern.text);
            // A prefix that is empty or only blanks adds no range. For 'Smi*' the test becomes:
            // column >= 'Smi' and column < 'Smi' with the fixed bytes appended, both under
            // JETTEXT, and the jet_like test.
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
            // The subquery's column is wrapped in jet_text to match the jet_text subject built
            // below.
            if (target() == Engine::Server && isTextual(left.kind))
                list = "SELECT jet_text(q.c) FROM (" + list + ") AS q(c)";
        } else {
            while (true) {
                Expr item = expression(scope);
                checkComparable(left, item);
                if (!list.empty()) list += ", ";
                list += target() == Engine::Server && comparesText(left, item) ? serverKey("jet_text", item.sql)
                                                                               : item.sql;
                if (!acceptSymbol(",")) break;
            }
        }
        expectSymbol(")");
        // On the server a text subject goes through jet_text. On the file engine a bare column
        // stays bare, a UCase/Trim-wrapped column uses the column under JETKEY, and anything else
        // takes JETTEXT.
        const std::string subject = target() == Engine::Server
                                        ? (isTextual(left.kind) ? serverKey("jet_text", left.sql) : left.sql)
                                    : left.isColumn           ? left.sql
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
        // BETWEEN includes both bounds; the bounds are not reordered, so a low above the high
        // matches nothing.
        std::string test = "(" + left.sql + " >= " + low.sql + " COLLATE JETTEXT AND " + left.sql + " <= " +
                           high.sql + " COLLATE JETTEXT)";
        if (target() == Engine::Server) {
            const bool text = comparesText(left, low) || comparesText(left, high);
            auto key = [&](const Expr& e) { return text ? serverKey("jet_text", e.sql) : e.sql; };
            test = "(" + key(left) + " >= " + key(low) + " AND " + key(left) + " <= " + key(high) + ")";
        }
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

Expr Parser::concatenation(const Scope& scope) {
    Expr left = additive(scope);
    while (acceptSymbol("&")) {
        Expr right = additive(scope);
        // A NULL side becomes an empty text, so 'a' & NULL gives 'a' rather than NULL.
        const char* orEmpty = target() == Engine::Server ? "coalesce(" : "ifnull(";
        left = combine("(" + std::string(orEmpty) + asText(left) + ", '') || " + orEmpty + asText(right) + ", ''))",
                       ColumnKind::Memo,
                       {&left, &right});
    }
    return left;
}

Expr Parser::additive(const Scope& scope) {
    Expr left = modulo(scope);
    while (peek().isSymbol("+") || peek().isSymbol("-")) {
        const std::string op = next().text;
        Expr right = modulo(scope);
        // + between two texts joins them with || and, unlike &, gives NULL when either side is
        // NULL.
        if (op == "+" && isTextual(left.kind) && isTextual(right.kind)) {
            left = combine("(" + left.sql + " || " + right.sql + ")", ColumnKind::Memo, {&left, &right});
        } else {
            // The result is a Date if either side is a date, so a date + 1 stays a date. It is
            // Long only when both sides are Long, and otherwise Number.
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

Expr Parser::modulo(const Scope& scope) {
    Expr left = integerDivision(scope);
    while (acceptWord("MOD")) {
        Expr right = integerDivision(scope);
        left = wholeNumberOperation(left, "%", right);
    }
    return left;
}

Expr Parser::integerDivision(const Scope& scope) {
    Expr left = multiplicative(scope);
    while (acceptSymbol("\\")) {
        Expr right = multiplicative(scope);
        left = wholeNumberOperation(left, "/", right);
    }
    return left;
}

Expr Parser::multiplicative(const Scope& scope) {
    Expr left = unary(scope);
    while (peek().isSymbol("*") || peek().isSymbol("/")) {
        const std::string op = next().text;
        Expr right = unary(scope);
        // The left side is cast to a floating type first, so 7 / 2 gives 3.5 rather than 3.
        if (op == "/")
            left = combine("(CAST(" + left.sql + (target() == Engine::Server ? " AS DOUBLE PRECISION) / " : " AS REAL) / ") +
                               right.sql + ")",
                           ColumnKind::Number,
                           {&left, &right});
        else
            left = combine("(" + left.sql + " * " + right.sql + ")",
                           left.kind == ColumnKind::Long && right.kind == ColumnKind::Long ? ColumnKind::Long
                                                                                           : ColumnKind::Number,
                           {&left, &right});
    }
    return left;
}

Expr Parser::unary(const Scope& scope) {
    // The sign and its operand stay one parenthesised term, apart by a blank, so that two signs
    // never meet as SQLite's "--" comment.
    if (acceptSymbol("-")) {
        const Nesting level(*this);
        Expr inner = unary(scope);
        // A negated number literal keeps its literal flags with the value negated, so -5 still
        // reaches checkComparable and valueFor as the number -5.
        if (inner.number) {
            Expr e = inner;
            e.sql = "(- " + inner.sql + ")";
            e.number = -*inner.number;
            return e;
        }
        return combine("(- " + inner.sql + ")", inner.kind == ColumnKind::Long ? ColumnKind::Long : ColumnKind::Number,
                       {&inner});
    }
    if (acceptSymbol("+")) {
        const Nesting level(*this);
        return unary(scope);
    }
    return power(scope);
}

Expr Parser::power(const Scope& scope) {
    Expr left = primary(scope);
    // ^ groups to the left and binds tighter than a sign: 2^3^2 becomes jet_pow(jet_pow(2, 3), 2),
    // and -2^2 negates jet_pow(2, 2).
    while (acceptSymbol("^")) {
        Expr right = primary(scope);
        left = combine("jet_pow(" + left.sql + ", " + right.sql + ")", ColumnKind::Number, {&left, &right});
    }
    return left;
}

Expr Parser::primary(const Scope& scope) {
    const Token& t = peek();
    switch (t.type) {
        case TokenType::String: {
            const std::size_t place = pos_;
            next();
            Expr e;
            // The parameter name is :l followed by the token's position, so a string at token 7
            // becomes :l7, unique within the statement.
            if (liftTexts_) {
                e.sql = ":l" + std::to_string(place);
                lifted_.push_back({e.sql, t.text, false});
            } else {
                e.sql = quoteText(t.text);
            }
            e.kind = ColumnKind::Text;
            e.text = t.text;
            return e;
        }
        case TokenType::Number: {
            const std::size_t place = pos_;
            next();
            Expr e;
            // Numbers are lifted only inside a condition; elsewhere the literal is written as
            // typed.
            if (liftNumbers_ && inCondition_) {
                e.sql = ":l" + std::to_string(place);
                lifted_.push_back({e.sql, t.text, true});
            } else {
                e.sql = t.text;
            }
            e.kind = isLongLiteral(t.text) ? ColumnKind::Long : ColumnKind::Number;
            e.number = std::strtod(t.text.c_str(), nullptr);
            return e;
        }
        case TokenType::Date: {
            next();
            auto serial = parseJetDateLiteral(t.text);
            // An unreadable date literal raises with the statement text that the token covers.
            if (!serial) {
                const std::string written(sql_.substr(t.begin, t.end - t.begin));
                raise(err::QueryExpressionSyntax, "Syntax error in date in query expression '" + written + "'.");
            }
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
                    // The kind is that of a lone selected field, and Unknown when several fields
                    // are selected.
                    e.kind = sub.select.fields.size() == 1 ? sub.select.fields[0].kind : ColumnKind::Unknown;
                    return e;
                }
                Expr inner = expression(scope);
                expectSymbol(")");
                // Other flags of the inner expression, such as literal values and key columns,
                // carry through the parentheses.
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
                // TRUE is written as -1 and FALSE as 0.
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
Expr Parser::nameReference(const Scope& scope) {
    const Token& first = next();
    // A dot followed by a reserved word is not taken as a qualifier, and only the first name is
    // resolved.
    if (peek().isSymbol(".") &&
        (peek(1).type == TokenType::Word || peek(1).type == TokenType::Bracketed) && !isReserved(peek(1))) {
        next();
        const Token& second = next();
        return resolve(scope, first.text, second.text);
    }
    return resolve(scope, std::nullopt, first.text);
}

Expr Parser::functionCall(const Scope& scope) {
    const Token& nameToken = next();
    std::string name = nameToken.text;
    // The name is upper-cased so lookup ignores case; the error still quotes the name as typed.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    expectSymbol("(");
    std::vector<Expr> args;
    bool star = false;
    // * is accepted only as f(*). need() rejects it for every function that checks counts, so only
    // COUNT takes it.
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
    // The error quotes the statement text from the function name up to the token after its closing
    // parenthesis.
    auto need = [&](std::size_t low, std::size_t high) {
        if (star || args.size() < low || args.size() > high) {
            raise(err::QueryExpressionSyntax,
                  "Wrong number of arguments used with function in query expression '" +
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
        // MIN and MAX keep the kind of their argument.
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
        // Nz without a second argument falls back to an empty text.
        e.sql = (target() == Engine::Server ? "coalesce(" : "ifnull(") + args[0].sql + ", " + (args.size() == 2 ? args[1].sql : std::string("''")) + ")";
        e.kind = args[0].kind;
        return e;
    }
    // UPPER is the server dialect's UCase, as the mail tracking library writes it for a server.
    if (name == "UCASE" || name == "UPPER") {
        // UCase(Trim(col)) and Trim(UCase(col)) both end with keyColumn = col. Each wrapper
        // records its own column and takes the other wrapper's record from its argument.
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
    if (name == "LTRIM" || name == "RTRIM") {
        // RTrim(LTrim(column)) and LTrim(RTrim(column)) are Trim(column).
        const bool left = name == "LTRIM";
        simple(left ? "jet_ltrim" : "jet_rtrim", ColumnKind::Memo, 1, 1);
        const Expr& arg = args[0];
        // For RTrim(LTrim(col)), the inner call sets leftTrimmedColumn and the outer one finds it
        // and sets trimmedColumn, so a UCase around it still yields a keyColumn.
        if (arg.isColumn && isTextual(arg.kind)) (left ? e.leftTrimmedColumn : e.rightTrimmedColumn) = arg.sql;
        const std::string& other = left ? arg.rightTrimmedColumn : arg.leftTrimmedColumn;
        if (!other.empty()) e.trimmedColumn = other;
        return e;
    }
    if (name == "LEN") return simple("jet_len", ColumnKind::Long, 1, 1);
    if (name == "LEFT") return simple("jet_left", ColumnKind::Memo, 2, 2);
    if (name == "RIGHT") return simple("jet_right", ColumnKind::Memo, 2, 2);
    if (name == "MID") return simple("jet_mid", ColumnKind::Memo, 2, 3);
    if (name == "INSTR") return simple("jet_instr", ColumnKind::Long, 2, 3);
    if (name == "VAL") return simple("jet_val", ColumnKind::Number, 1, 1);
    if (name == "CSTR") return simple("jet_cstr", ColumnKind::Memo, 1, 1);
    if (name == "CDBL") return simple("jet_cdbl", ColumnKind::Number, 1, 1);
    if (name == "CLNG") return simple("jet_clng", ColumnKind::Long, 1, 1);
    // Abs keeps its argument's kind, and Number when the argument is missing (need() then raises).
    if (name == "ABS") return simple("abs", args.empty() ? ColumnKind::Number : args[0].kind, 1, 1);
    if (name == "INT") return simple("jet_int", ColumnKind::Number, 1, 1);
    if (name == "YEAR") return simple("jet_year", ColumnKind::Long, 1, 1);
    if (name == "MONTH") return simple("jet_month", ColumnKind::Long, 1, 1);
    if (name == "DAY") return simple("jet_day", ColumnKind::Long, 1, 1);
    if (target() == Engine::Server && (name == "DATE" || name == "NOW" || name == "TIME")) {
        // The server has not the process's clock: the statement reads it as a parameter when it runs.
        need(0, 0);
        // For example, Now() becomes CAST(:jet_now AS DOUBLE PRECISION).
        e.sql = "CAST(:jet_" + runtime::lcase(name) + " AS DOUBLE PRECISION)";
        e.kind = ColumnKind::Date;
        return e;
    }
    if (name == "DATE") return simple("jet_date", ColumnKind::Date, 0, 0);
    if (name == "NOW") return simple("jet_now", ColumnKind::Date, 0, 0);
    if (name == "TIME") return simple("jet_time", ColumnKind::Date, 0, 0);
    // Any name not matched above raises UndefinedFunction with the name as typed.
    raise(err::UndefinedFunction, "Undefined function '" + nameToken.text + "' in expression.");
}

}  // namespace dao::detail::sql
