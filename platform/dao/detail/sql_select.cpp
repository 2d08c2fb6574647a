/*
 * Translates a SELECT into SQLite, together with a SelectPlan describing its result fields and,
 * for a plain single-table select, a keyset query and a row query. The FROM list is parsed before
 * the select list: select jumps ahead to its FROM, builds the scope of sources, returns to parse
 * the list so names resolve, and then resumes after FROM for WHERE, GROUP BY, HAVING and ORDER BY.
 * Items named with AS become aliases that later clauses other than WHERE can use. subSelect reuses
 * select with the outer scope and restores the enclosing clause state.
 */
#include "platform/dao/detail/sql_parser.h"

#include "platform/dao/detail/names.h"
#include "platform/runtime/error.h"
#include "platform/runtime/jet_errors.h"

namespace dao::detail::sql {

using runtime::raise;
namespace err = runtime::err;

namespace {

// One select-list entry; named is true only when AS gave the name, and field is what the plan
// reports for it.
struct SelectItem {
    Expr expr;
    std::string name;
    bool named = false;
    ResultField field;
};

}  // namespace

// select calls enterClause, so without restoring these fields an error after the subquery would
// quote the subquery's text instead of the enclosing clause. pos_ is not restored: parsing
// continues after the subquery.
Translation Parser::subSelect(const Scope& outer) {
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

// FROM a, b, c [AS x] | a INNER JOIN b ON ... (parentheses allowed around joins).
std::string Parser::fromList(Scope& scope) {
    // Comma-separated joined tables are emitted joined by ", ", all added to the same scope.
    enterClause(Clause::From);
    std::string sql;
    while (true) {
        if (!sql.empty()) sql += ", ";
        sql += joinedTable(scope);
        if (!acceptSymbol(",")) break;
    }
    return sql;
}

std::string Parser::tableReference(Scope& scope) {
    if (acceptSymbol("(")) {
        // A parenthesized join counts against the nesting limit, and a missing closing parenthesis
        // is reported as a FROM syntax error.
        const Nesting level(*this);
        std::string inner = joinedTable(scope);
        if (!acceptSymbol(")")) {
            clause_ = Clause::From;
            syntaxError();
        }
        return "(" + inner + ")";
    }
    const Token& name = next();
    const TableInfo& info = table(name);
    // Without an alias, the qualifier is the table's stored name.
    Source source{info.name, &info};
    std::string sql = quoteName(info.name);
    bool aliased = acceptWord("AS");
    // An alias is taken after AS, or when the next token is a bracketed name or a non-reserved
    // word. So "t x" aliases t as x, while "t WHERE" takes no alias.
    if (aliased || ((peek().type == TokenType::Word && !isReserved(peek())) || peek().type == TokenType::Bracketed)) {
        const Token& alias = next();
        if ((alias.type != TokenType::Word && alias.type != TokenType::Bracketed) || isReserved(alias)) {
            clause_ = Clause::From;
            syntaxError();
        }
        source.qualifier = alias.text;
        sql += " AS " + quoteName(alias.text);
    }
    // Duplicate qualifiers in one scope are refused: "FROM t, t" fails, while "FROM t, t AS u"
    // passes.
    for (const auto& existing : scope.sources) {
        if (sameName(existing.qualifier, source.qualifier)) {
            clause_ = Clause::From;
            syntaxError();
        }
    }
    // The source is added as soon as it is read, so a later ON condition can see its columns.
    scope.sources.push_back(source);
    return sql;
}

std::string Parser::joinedTable(Scope& scope) {
    std::string sql = tableReference(scope);
    while (true) {
        std::string kind;
        // Joins chain from left to right; LEFT may be followed by OUTER. Any other word ends the
        // joined table.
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
        // An ON condition makes the whole scope qualified. It is parsed with this scope current
        // and as an expression clause, so its errors quote the condition; the clause then returns
        // to FROM.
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
std::optional<std::size_t> Parser::findFrom() const {
    // Parentheses are counted so that a subquery's FROM is skipped, and the scan stops at a
    // closing parenthesis that ends the enclosing subquery. In "SELECT (SELECT x FROM u) FROM t"
    // it finds the second FROM.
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

Translation Parser::select(const Scope* outer) {
    // A select inside a condition has conditions of its own, and the rest is no condition.
    const Setting outside(inCondition_, false);
    expectWord("SELECT");
    enterClause(Clause::Select);
    bool distinct = false;
    if (acceptWord("DISTINCT"))
        distinct = true;
    else
        acceptWord("DISTINCTROW");  // whole rows of one table: the plain select
    std::optional<std::string> top;
    if (acceptWord("TOP")) {
        // TOP needs a number token, whose text is later copied as written into LIMIT.
        if (peek().type != TokenType::Number) syntaxError();
        top = next().text;
    }
    Scope scope;
    scope.outer = outer;
    // The list's start is kept so that parsing can come back to it once the sources are known.
    const std::size_t listStart = pos_;
    std::size_t afterFrom = pos_;
    std::string fromSql;
    auto fromIndex = findFrom();
    if (fromIndex) {
        pos_ = *fromIndex + 1;
        fromSql = fromList(scope);
        afterFrom = pos_;
    }
    // With more than one source, every column is written qualified.
    scope.qualify = scope.qualify || scope.sources.size() > 1;
    const Scope* savedCurrent = current_;
    current_ = &scope;

    // The select list, now that the sources are known.
    pos_ = listStart;
    std::vector<SelectItem> items;
    // Unnamed expressions are numbered in order from 1000: Expr1000, Expr1001, and so on.
    int unnamed = 1000;
    // A column added by * is named after itself and keeps its own column as its base.
    auto addColumns = [&](const Source& source) {
        for (const auto& column : source.table->columns) {
            SelectItem item;
            item.expr = columnExpr(scope, source, column);
            item.name = column.name;
            item.field = ResultField{column.name, column.kind, column.size, column.name};
            items.push_back(std::move(item));
        }
    };
    // Kept parallel to items: each item's source qualifier, or empty, used below to tell duplicate
    // names apart.
    std::vector<std::string> itemQualifiers;
    while (true) {
        enterClause(Clause::Expression, true);
        if (peek().isSymbol("*")) {
            next();
            // A bare * needs at least one source.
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
            // A qualifier naming no source is reported as the unknown name "q.*".
            if (!source) unknownName(scope, q.text + ".*");
            std::size_t before = items.size();
            addColumns(*source);
            for (std::size_t i = before; i < items.size(); ++i) itemQualifiers.push_back(source->qualifier);
        } else {
            // An empty item, meeting FROM or the end at once, is a select syntax error.
            if (peek().isWord("FROM") || atEnd()) {
                clause_ = Clause::Select;
                syntaxError();
            }
            const std::size_t exprStart = pos_;
            SelectItem item;
            item.expr = expression(scope);
            std::string qualifier;
            // A column written as q.name spans at least three tokens with "." second, and its
            // written qualifier is kept.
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
            // For an unqualified column, the source is found by matching the ColumnInfo pointer
            // itself.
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
        // The list must end exactly at FROM, and parsing then resumes after the FROM list. Without
        // FROM, the list must end at the end, at ";" or at the ")" closing a subquery.
        if (pos_ != *fromIndex) syntaxError();
        pos_ = afterFrom;
    } else if (!atEnd() && !peek().isSymbol(";") && !peek().isSymbol(")")) {
        syntaxError();
    }

    // Two fields of one name are told apart by their tables, as the desktop engine did.
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Only unnamed items are renamed, but named ones still count as duplicates. For example,
        // "SELECT a.id, b.id FROM a, b" yields the fields a.id and b.id.
        if (items[i].named) continue;
        bool duplicate = false;
        for (std::size_t j = 0; j < items.size(); ++j) {
            if (i != j && sameName(items[i].field.name, items[j].field.name)) duplicate = true;
        }
        if (duplicate && !itemQualifiers[i].empty()) items[i].field.name = itemQualifiers[i] + "." + items[i].name;
    }

    // aliases lives only until select returns; scope.aliases points at it, and the plan receives
    // it by assignment.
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
        // Aliases are hidden while WHERE is parsed, and inCondition_ marks the condition for
        // number lifting.
        const auto* savedAliases = scope.aliases;
        scope.aliases = nullptr;
        const Setting condition(inCondition_, true);
        whereSql = expression(scope).sql;
        scope.aliases = savedAliases;
    }
    if (acceptWord("GROUP")) {
        expectWord("BY");
        while (true) {
            enterClause(Clause::Expression, true);
            Expr g = expression(scope);
            if (!groupSql.empty()) groupSql += ", ";
            // On the file engine, a textual GROUP BY expression that is not a bare column gets the
            // JETTEXT collation.
            groupSql += g.sql + (isTextual(g.kind) && !g.isColumn && target() == Engine::File ? " COLLATE JETTEXT" : "");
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
            // On the server, textual sort keys go through jet_text; on the file, textual
            // non-columns get the JETTEXT collation instead.
            if (target() == Engine::Server)
                orderSql += isTextual(o.kind) ? "jet_text(" + o.sql + ")" : o.sql;
            else
                orderSql += o.sql + (isTextual(o.kind) && !o.isColumn ? " COLLATE JETTEXT" : "");
            // Null is the least value, as on the file; the server would put it last.
            const bool server = target() == Engine::Server;
            if (acceptWord("DESC"))
                orderSql += server ? " DESC NULLS LAST" : " DESC";
            else {
                acceptWord("ASC");
                orderSql += server ? " NULLS FIRST" : "";
            }
            if (!acceptSymbol(",")) break;
        }
    }
    // current_ is restored only after ORDER BY, because every clause above resolves names against
    // this scope.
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
    // The parts follow in a fixed order: with names quoted, "SELECT TOP 5 a FROM t ORDER BY a"
    // becomes "SELECT a FROM t ORDER BY a LIMIT 5".
    result.sql = std::string("SELECT ") + (distinct ? "DISTINCT " : "") + list +
                 (fromSql.empty() ? "" : " FROM " + fromSql) + tail + orderTail + limitTail;
    SelectPlan& plan = result.select;
    for (auto& item : items) plan.fields.push_back(item.field);
    plan.aliases = aliases;
    plan.fromSql = fromSql;
    // An absent WHERE becomes an always-true literal in the engine's own form.
    plan.whereSql = whereSql.empty() ? (target() == Engine::Server ? "TRUE" : "1") : whereSql;
    // A keyset needs one table and no DISTINCT, grouping, HAVING, aggregate or join.
    plan.keyset = scope.sources.size() == 1 && !distinct && groupSql.empty() && havingSql.empty() && !aggregate &&
                  fromSql.find(" JOIN ") == std::string::npos;
    if (plan.keyset) {
        const Source& source = scope.sources.front();
        plan.table = source.table->name;
        plan.qualifier = source.qualifier;
        const std::string rowid = quoteName(source.qualifier) + ".rowid";
        // keysetSql returns the rowids of the matching rows, with the same filters, order and
        // limit. rowSql fetches the list again for one rowid.
        plan.keysetSql = "SELECT " + rowid + " FROM " + fromSql + tail + orderTail + limitTail;
        // Named: a numbered parameter after the texts of the list would share their numbers.
        plan.rowSql = "SELECT " + list + " FROM " + fromSql + " WHERE " + rowid + " = :row";
    } else {
        // Without a keyset, no field is tied to a base column.
        for (auto& f : plan.fields) f.baseColumn.clear();
    }
    return result;
}

}  // namespace dao::detail::sql
