/*
 * Entry points from the dialect to SQLite. Each builds a sql::Parser in statement or criteria mode
 * while an EngineScope holds the schema's engine. shapeOf, translateWithLiteralParameters and
 * literalParametersOf work together: shapeOf reduces a select to text shared by selects that
 * differ only in literals, the lifted translation names those literals ":l" plus their token's
 * place, and literalParametersOf values the names from a later select of that shape.
 */
#include "platform/dao/detail/sql_translator.h"

#include "platform/dao/detail/sql_parser.h"
#include "platform/runtime/error.h"
#include "platform/runtime/jet_errors.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace dao::detail {

std::string serialLiteral(double serial) {
    char buffer[64];
    // "%.17g" keeps enough digits for the double to read back exactly. A whole serial prints as
    // "45000", and ".0" is then added so it stays a real number; 'n' lets "inf" and "nan" through
    // unchanged.
    std::snprintf(buffer, sizeof buffer, "%.17g", serial);
    std::string text = buffer;
    if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
    return text;
}

bool isLongLiteral(std::string_view text) {
    // The tokenizer's numbers carry no sign, so at most nine characters means at most 999999999,
    // which fits a 32-bit Long; "1000000000" is a Double.
    return text.find_first_of(".eE") == std::string_view::npos && text.size() < 10;
}

Translation translate(std::string_view sql, SchemaSource& schema) {
    const sql::EngineScope engine(schema.engine());
    sql::Parser parser(sql, schema, sql::Clause::Statement);
    return parser.statement();
}

namespace {

// A bare word equal to the keyword (given in capitals), any case.
bool isWord(std::string_view sql, const TokenSpan& token, std::string_view keyword) {
    // Compares without copying; only the word is upper-cased, so the keyword must already be in
    // capitals.
    const std::string_view word = sql.substr(token.begin, token.end - token.begin);
    return token.type == TokenType::Word && word.size() == keyword.size() &&
           std::equal(word.begin(), word.end(), keyword.begin(),
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

}  // namespace

std::optional<SelectShape> shapeOf(std::string_view sql) {
    // Read token by token without copying any but the literals: every select asked for passes here.
    SelectShape select;
    std::size_t from = 0;  // of the text not yet copied into the shapes
    // place counts every token from SELECT on, and the parameter names use it, while at is where
    // the next scan starts.
    for (std::size_t place = 0, at = 0;; ++place) {
        const TokenSpan token = nextToken(sql, at);
        if (token.error != TokenError::None) return std::nullopt;
        if (token.type == TokenType::End) break;
        at = token.end;
        if (place == 0) {
            if (!isWord(sql, token, "SELECT")) return std::nullopt;
            select.withNumbers.reserve(sql.size() + 16);
            select.ofTexts.reserve(sql.size());
        }
        // Tokens other than literals stay inside the text copied between literals.
        if (token.type != TokenType::String && token.type != TokenType::Number) continue;
        const std::string_view before = sql.substr(from, token.begin - from);
        select.withNumbers.append(before);
        select.ofTexts.append(before);
        if (token.type == TokenType::String) {
            select.withNumbers.append("\x01");
            select.ofTexts.append("\x01");
            select.texts.emplace_back(place, literalValue(sql, token));
        } else {
            const std::string_view number = sql.substr(token.begin, token.end - token.begin);
            // For "SELECT * FROM t WHERE a = 5 AND b = 'x'", "5" is token 7 and 'x' is token 11;
            // withNumbers becomes "... a = \x02L AND b = \x01". The L or N marker keeps a Long and
            // a Double from sharing a shape.
            select.withNumbers.append(isLongLiteral(number) ? "\x02L" : "\x02N");
            select.ofTexts.append(number);
            select.numbers.emplace_back(place, std::string(number));
        }
        from = token.end;
    }
    // A select without literals has nothing to lift.
    if (select.texts.empty() && select.numbers.empty()) return std::nullopt;
    select.withNumbers.append(sql.substr(from));
    select.ofTexts.append(sql.substr(from));
    return select;
}

std::optional<Translation> translateWithLiteralParameters(std::string_view sql, SchemaSource& schema, bool numbers) {
    const sql::EngineScope engine(schema.engine());
    sql::Parser parser(sql, schema, sql::Clause::Statement);
    parser.liftTexts();
    if (numbers) parser.liftNumbers();
    Translation translation = parser.statement();
    // A translation that read a text's value cannot serve other texts of the same shape.
    if (translation.kind != StatementKind::Select || parser.readATextsValue()) return std::nullopt;
    for (const auto& lifted : parser.liftedLiterals()) {
        const bool seen = std::any_of(translation.parameters.begin(), translation.parameters.end(),
                                      [&](const LiteralParameter& p) { return p.name == lifted.name; });
        // Lifted literals already among the statement's parameters are not added a second time.
        if (!seen) translation.parameters.push_back(lifted);
    }
    return translation;
}

std::vector<LiteralParameter> literalParametersOf(const SelectShape& select, bool numbers) {
    std::vector<LiteralParameter> parameters;
    parameters.reserve(select.texts.size() + (numbers ? select.numbers.size() : 0));
    // Texts come before numbers; when numbers is false, the numbers stay written in the statement.
    for (const auto& [place, text] : select.texts) parameters.push_back({":l" + std::to_string(place), text, false});
    if (numbers) {
        for (const auto& [place, text] : select.numbers) parameters.push_back({":l" + std::to_string(place), text, true});
    }
    return parameters;
}

std::string translateCriteria(std::string_view criteria, const SelectPlan& plan, SchemaSource& schema) {
    const sql::EngineScope engine(schema.engine());
    sql::Parser parser(criteria, schema, sql::Clause::Criteria);
    sql::Scope scope;
    const TableInfo* info = schema.table(plan.table);
    // Raises InputTableNotFound when the plan's base table is not in the schema.
    if (!info) runtime::raise(runtime::err::InputTableNotFound);
    // The table's columns are qualified with the plan's qualifier, and the select's aliases
    // resolve as well.
    scope.sources.push_back(sql::Source{plan.qualifier, info});
    scope.qualify = true;
    scope.aliases = &plan.aliases;
    scope.criteria = true;
    return parser.criteria(scope).sql;
}

std::string translateCriteriaOverFields(std::string_view criteria, const std::vector<ResultField>& fields,
                                        SchemaSource& schema) {
    const sql::EngineScope engine(schema.engine());
    sql::Parser parser(criteria, schema, sql::Clause::Criteria);
    sql::Scope scope;
    // With no source table, names resolve only against the fetched result fields.
    scope.fieldParameters = &fields;
    scope.criteria = true;
    return parser.criteria(scope).sql;
}

}  // namespace dao::detail
