#include "platform/dao/detail/sql_parser.h"

#include "platform/runtime/error.h"
#include "platform/runtime/jet_errors.h"
#include "platform/runtime/text.h"

#include <cstdlib>

namespace dao::detail::sql {

using runtime::raise;
namespace err = runtime::err;

// After CREATE or DROP: a table or an index.
Translation Parser::definition() {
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
            if (typeName == "TEXT" && size == 0) info = ColumnInfo{column, ColumnKind::Text, 255, "TEXT(255)"};
            if (typeName == "MEMO" || typeName == "LONGTEXT") info.kind = ColumnKind::Memo;
            if (info.kind == ColumnKind::Unknown) syntaxError();
            std::string part =
                quoteName(column) + " " + declaredType(typeName, info.kind, info.size) + " COLLATE JETTEXT";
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

}  // namespace dao::detail::sql
