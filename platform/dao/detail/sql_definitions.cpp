/*
 * Translates CREATE TABLE, CREATE [UNIQUE] INDEX, DROP TABLE and DROP INDEX into SQL for the file
 * engine or the server, as target() selects. definition() reads the first word and dispatches.
 * createTable collects column and constraint parts. On the file engine it writes keys inline under
 * the JETTEXT collation. On the server it adds an identity rowid and appends ALTER TABLE and
 * CREATE UNIQUE INDEX statements, separated by semicolons, after the table. createIndex reads key
 * expressions with the shared expression parser and wraps each one in the collation or key
 * function of the target.
 */
#include "platform/dao/detail/sql_parser.h"

#include "platform/dao/detail/names.h"

#include "platform/runtime/error.h"
#include "platform/runtime/jet_errors.h"
#include "platform/runtime/text.h"

#include <cstdlib>

namespace dao::detail::sql {

using runtime::raise;
namespace err = runtime::err;

namespace {

// A column's type on the server, by the declared type the file engine keeps (schema.h): the
// desktop engine's own types are domains, so that the type read back tells them apart.
std::string serverType(const std::string& declared, const ColumnInfo& info) {
    // The kind decides first: a Text column of size 50 becomes VARCHAR(50), and Date and Boolean
    // map to the jet_ domains.
    switch (info.kind) {
        case ColumnKind::Text: return "VARCHAR(" + std::to_string(info.size) + ")";
        case ColumnKind::Memo: return "TEXT";
        case ColumnKind::Date: return "jet_datetime";
        case ColumnKind::Boolean: return "jet_boolean";
        default: break;
    }
    // The remaining kinds go by the declared name. Any other Long becomes INTEGER, and every
    // numeric declaration not matched here falls to DOUBLE PRECISION.
    if (declared == "BYTE") return "jet_byte";
    if (declared == "SHORT") return "SMALLINT";
    if (declared == "CURRENCY") return "jet_currency";
    if (declared == "SINGLE") return "REAL";
    if (info.kind == ColumnKind::Long) return "INTEGER";
    return "DOUBLE PRECISION";
}

}  // namespace

// After CREATE or DROP: a table or an index.
Translation Parser::definition() {
    // next() consumes the leading word; any word other than CREATE takes the DROP path below.
    const bool create = next().isWord("CREATE");
    clause_ = Clause::Ddl;
    Translation result;
    if (create) {
        if (acceptWord("TABLE")) return createTable();
        const bool unique = acceptWord("UNIQUE");
        if (!acceptWord("INDEX")) syntaxError();
        return createIndex(unique);
    }
    if (acceptWord("TABLE")) {
        const TableInfo& info = table(next());
        result.kind = StatementKind::DropTable;
        result.table = info.name;
        result.sql = "DROP TABLE " + quoteName(info.name);
    } else if (acceptWord("INDEX")) {
        const std::string name = ddlName();
        // An optional ON table is still resolved, so an unknown table raises, but it does not
        // appear in the DROP INDEX text.
        if (acceptWord("ON")) table(next());
        result.kind = StatementKind::DropIndex;
        result.sql = "DROP INDEX " + quoteName(name);
    } else {
        syntaxError();
    }
    return result;
}

std::string Parser::ddlName() {
    const Token& t = next();
    // The returned name is the token's text, unquoted; callers quote it where it is written.
    if ((t.type != TokenType::Word && t.type != TokenType::Bracketed) || isReserved(t)) syntaxError();
    return t.text;
}

Translation Parser::createTable() {
    Translation result;
    result.kind = StatementKind::CreateTable;
    const std::string name = ddlName();
    result.table = name;
    expectSymbol("(");
    std::vector<std::string> parts;
    // On the server, keys are unique indexes over the texts' keys, made after the table.
    struct UniqueKey {
        bool primary;
        std::vector<std::string> columns;
    };
    // Filled only for the server; the file engine writes its keys into the table body instead.
    std::vector<UniqueKey> uniqueKeys;
    // Each declared column's info is kept so that server keys can be matched to their columns and
    // text columns can be keyed through jet_text.
    std::vector<ColumnInfo> made;
    while (true) {
        if (acceptWord("CONSTRAINT")) {
            // The constraint's own name is read and discarded.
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
            std::vector<std::string> columns;
            while (true) {
                columns.push_back(ddlName());
                if (!acceptSymbol(",")) break;
            }
            expectSymbol(")");
            if (target() == Engine::Server) {
                uniqueKeys.push_back({kind == "PRIMARY KEY", columns});
            } else {
                std::string keys;
                // Each key column is quoted and given COLLATE JETTEXT, so uniqueness follows the
                // engine's text comparison.
                for (const auto& column : columns) keys += (keys.empty() ? "" : ", ") + quoteName(column) + " COLLATE JETTEXT";
                parts.push_back(kind + " (" + keys + ")");
            }
        } else {
            const std::string column = ddlName();
            const Token& type = next();
            if (type.type != TokenType::Word) syntaxError();
            std::string typeName = runtime::ucase(type.text);
            int size = 0;
            if (acceptSymbol("(")) {
                if (peek().type != TokenType::Number) syntaxError();
                // atoi reads the size; a size of 0 is then treated the same as no size at all.
                size = std::atoi(next().text.c_str());
                expectSymbol(")");
            }
            // The type is rebuilt with its size, such as TEXT(50), before mapping. TEXT without a
            // size then defaults to 255 characters, and MEMO or LONGTEXT is forced to the Memo
            // kind.
            ColumnInfo info = columnFromDeclaredType(column, typeName + (size ? "(" + std::to_string(size) + ")" : ""));
            if (typeName == "TEXT" && size == 0) info = ColumnInfo{column, ColumnKind::Text, 255, "TEXT(255)"};
            if (typeName == "MEMO" || typeName == "LONGTEXT") info.kind = ColumnKind::Memo;
            // A type name the mapping does not know is a syntax error.
            if (info.kind == ColumnKind::Unknown) syntaxError();
            const bool server = target() == Engine::Server;
            const std::string declared = declaredType(typeName, info.kind, info.size);
            std::string part = quoteName(column) + " " + (server ? serverType(declared, info) : declared + " COLLATE JETTEXT");
            made.push_back(info);
            // NOT NULL, PRIMARY KEY and UNIQUE may follow in any order and may repeat, until some
            // other token ends the column.
            while (true) {
                if (acceptWord("NOT")) {
                    expectWord("NULL");
                    part += " NOT NULL";
                } else if (acceptWord("PRIMARY")) {
                    expectWord("KEY");
                    if (server)
                        uniqueKeys.push_back({true, {column}});
                    else
                        part += " PRIMARY KEY";
                } else if (acceptWord("UNIQUE")) {
                    if (server)
                        uniqueKeys.push_back({false, {column}});
                    else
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
    if (target() == Engine::File) {
        result.sql = "CREATE TABLE " + quoteName(name) + " (" + body + ")";
        return result;
    }
    // The row identifier the record sets keep, as the file engine's rowid.
    result.sql = "CREATE TABLE " + quoteName(name) + " (rowid BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, " +
                 body + ")";
    // Each server key becomes its own unique index named after the table with _key and a count
    // from 1 in declaration order, so the second key on T is T_key2. A key naming a column not
    // declared in this statement is a syntax error.
    for (std::size_t k = 0; k < uniqueKeys.size(); ++k) {
        std::string keys;
        for (const auto& column : uniqueKeys[k].columns) {
            auto info = std::find_if(made.begin(), made.end(), [&](const ColumnInfo& c) { return sameName(c.name, column); });
            if (info == made.end()) syntaxError();
            const std::string quoted = quoteName(info->name);
            keys += (keys.empty() ? "" : ", ") + (isTextual(info->kind) ? "jet_text(" + quoted + ")" : quoted);
            // A primary key's columns are also made NOT NULL, which a unique index alone does not
            // require.
            if (uniqueKeys[k].primary)
                result.sql += "; ALTER TABLE " + quoteName(name) + " ALTER COLUMN " + quoted + " SET NOT NULL";
        }
        result.sql += "; CREATE UNIQUE INDEX " + quoteName(name + "_key" + std::to_string(k + 1)) + " ON " +
                      quoteName(name) + " (" + keys + ")";
    }
    return result;
}

Translation Parser::createIndex(bool unique) {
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
        // After each key expression the clause goes back to Ddl.
        clause_ = Clause::Ddl;
        if (!keys.empty()) keys += ", ";
        // A column keeps the collation of its table; UCase(Trim(column)) is the column under JETKEY,
        // the way comparisons with it are written (see comparison()).
        if (target() == Engine::Server)
            keys += !key.keyColumn.empty() ? "jet_key(" + key.keyColumn + ")"
                    : isTextual(key.kind)  ? "jet_text(" + key.sql + ")"
                                           : "(" + key.sql + ")";
        else if (!key.keyColumn.empty())
            keys += key.keyColumn + " COLLATE JETKEY";
        else
            keys += key.isColumn ? key.sql + " COLLATE JETTEXT" : key.sql;
        // ASC is consumed and dropped, since ascending is the default.
        if (acceptWord("DESC"))
            keys += " DESC";
        else
            acceptWord("ASC");
        if (!acceptSymbol(",")) break;
    }
    expectSymbol(")");
    if (acceptWord("WITH")) {
        // Any run of the words PRIMARY, DISALLOW, IGNORE and NULL after WITH is consumed and
        // leaves no trace in the SQL.
        while (acceptWord("PRIMARY") || acceptWord("DISALLOW") || acceptWord("IGNORE") || acceptWord("NULL")) {
        }
    }
    result.sql = std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX " + quoteName(name) + " ON " +
                 quoteName(info.name) + " (" + keys + ")";
    return result;
}

}  // namespace dao::detail::sql
