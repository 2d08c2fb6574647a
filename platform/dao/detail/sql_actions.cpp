/*
 * Translates UPDATE, DELETE and INSERT statements into the target engine's SQL. Each one resolves
 * its table through table() and its columns through info.find(), raising the engine's errors on
 * unknown names. current_ is set to a local Scope before any expression is parsed. Literal values
 * meant for a column pass through valueFor, so quoted texts, numbers and dates arrive converted to
 * that column's type. The returned Translation carries the statement kind, the resolved table name
 * and the SQL text.
 */
#include "platform/dao/detail/sql_parser.h"

#include "platform/dao/detail/names.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/jet_errors.h"

namespace dao::detail::sql {

using runtime::raise;
namespace err = runtime::err;

// A literal value given for a column is converted to the column's type as the engine did.
std::string Parser::valueFor(const ColumnInfo& column, const Expr& value) {
    // NULL passes through unchanged for every column kind, before any conversion is tried.
    if (value.isNull) return "NULL";
    // Only a string literal sets value.text. A quoted text for a non-date numeric column is parsed
    // in the fallback locale, so '12.5' becomes serialLiteral(12.5), and text that does not parse
    // raises DataTypeConversion.
    if (isNumeric(column.kind) && column.kind != ColumnKind::Date && value.text) {
        try {
            return serialLiteral(runtime::toDouble(*value.text, runtime::Locale::fallback()));
        } catch (const runtime::RuntimeError&) {
            raise(err::DataTypeConversion);
        }
    }
    // A quoted text for a Date column is read as a date and stored as its serial number.
    if (column.kind == ColumnKind::Date && value.text) {
        try {
            return serialLiteral(runtime::toDate(*value.text).serial);
        } catch (const runtime::RuntimeError&) {
            raise(err::DataTypeConversion);
        }
    }
    // Into a text column, a date literal or number literal is written as its display text, and
    // other date-kind expressions through dateText, rather than as a bare serial.
    if (isTextual(column.kind)) {
        if (value.date) return quoteText(runtime::toText(runtime::DateValue{*value.date}));
        if (value.number) return quoteText(runtime::toText(*value.number, runtime::Locale::fallback()));
        if (value.kind == ColumnKind::Date) return dateText(value.sql);
    }
    // Any other value, including computed expressions, keeps the SQL the expression parser
    // produced.
    return value.sql;
}

// The condition of an update or a delete, when it has one.
std::string Parser::optionalWhere(const Scope& scope) {
    // Without WHERE the statement covers every row; the empty result appends nothing.
    if (!acceptWord("WHERE")) return {};
    enterClause(Clause::Expression);
    return " WHERE " + expression(scope).sql;
}

Translation Parser::update() {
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
        // A SET target must be a plain or bracketed name that is not reserved.
        if ((target.type != TokenType::Word && target.type != TokenType::Bracketed) || isReserved(target)) {
            syntaxError();
        }
        std::string columnName = target.text;
        // A qualified table.column target is accepted only when the qualifier names the updated
        // table itself.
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
        // The column is written under the name the table declares, not the spelling typed.
        sets += quoteName(column->name) + " = " + valueFor(*column, value);
        if (!acceptSymbol(",")) break;
    }
    Translation result;
    result.kind = StatementKind::Update;
    result.table = info.name;
    result.sql = "UPDATE " + quoteName(info.name) + " SET " + sets + optionalWhere(scope);
    return result;
}

Translation Parser::deleteStatement() {
    enterClause(Clause::Delete);
    expectWord("DELETE");
    // DELETE *, DELETE qualifier.* and a bare DELETE are all accepted; the qualifier before .* is
    // consumed without being checked against the table.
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
    result.sql = "DELETE FROM " + quoteName(info.name) + optionalWhere(scope);
    return result;
}

Translation Parser::insert() {
    enterClause(Clause::Insert);
    expectWord("INSERT");
    if (!acceptWord("INTO")) syntaxError();
    Scope scope;
    const TableInfo& info = table(next());
    // The target table is not added to the scope here, unlike UPDATE and DELETE.
    current_ = &scope;
    std::vector<const ColumnInfo*> columns;
    if (acceptSymbol("(")) {
        while (true) {
            const Token& name = next();
            if (name.type != TokenType::Word && name.type != TokenType::Bracketed) syntaxError();
            const ColumnInfo* column = info.find(name.text);
            // An unknown name in the column list raises UnknownInsertField quoting the name as
            // typed.
            if (!column)
                raise(err::UnknownInsertField,
                      "The INSERT INTO statement contains the following unknown field name: '" + name.text +
                          "'. Make sure you have typed the name correctly, and try the operation again.");
            columns.push_back(column);
            if (!acceptSymbol(",")) break;
        }
        expectSymbol(")");
    } else {
        // Without a column list, every column of the table is filled in declared order.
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
    // For INSERT ... SELECT only the field count is checked against the columns; the selected
    // values do not go through valueFor.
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
    // The clause is set back to Insert directly, since Expression was the last clause entered.
    clause_ = Clause::Insert;
    expectSymbol(")");
    // For example, three columns with two values raises ValueCountMismatch.
    if (values.size() != columns.size()) raise(err::ValueCountMismatch);
    std::string valueList;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!valueList.empty()) valueList += ", ";
        valueList += valueFor(*columns[i], values[i]);
    }
    result.sql = "INSERT INTO " + quoteName(info.name) + " (" + columnList + ") VALUES (" + valueList + ")";
    return result;
}

}  // namespace dao::detail::sql
