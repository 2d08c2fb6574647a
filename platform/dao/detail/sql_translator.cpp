#include "platform/dao/detail/sql_translator.h"

#include "platform/dao/detail/sql_parser.h"
#include "platform/runtime/error.h"
#include "platform/runtime/jet_errors.h"

#include <algorithm>
#include <cstdio>

namespace dao::detail {

std::string serialLiteral(double serial) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", serial);
    std::string text = buffer;
    if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
    return text;
}

bool isLongLiteral(std::string_view text) {
    return text.find_first_of(".eE") == std::string_view::npos && text.size() < 10;
}

Translation translate(std::string_view sql, SchemaSource& schema) {
    const sql::EngineScope engine(schema.engine());
    sql::Parser parser(sql, schema, sql::Clause::Statement);
    return parser.statement();
}

namespace {

bool isSelect(const Tokens& tokens) {
    return tokens.error == TokenError::None && tokens.tokens.front().isWord("SELECT");
}

}  // namespace

std::optional<SelectShape> shapeOf(std::string_view sql) {
    Tokens tokens = tokenize(sql);
    if (!isSelect(tokens)) return std::nullopt;
    SelectShape select;
    std::size_t from = 0;
    for (std::size_t place = 0; place < tokens.tokens.size(); ++place) {
        Token& token = tokens.tokens[place];
        if (token.type != TokenType::String && token.type != TokenType::Number) continue;
        const std::string_view before = sql.substr(from, token.begin - from);
        select.withNumbers.append(before);
        select.ofTexts.append(before);
        if (token.type == TokenType::String) {
            select.withNumbers.append("\x01");
            select.ofTexts.append("\x01");
            select.texts.emplace_back(place, std::move(token.text));
        } else {
            select.withNumbers.append(isLongLiteral(token.text) ? "\x02L" : "\x02N");
            select.ofTexts.append(token.text);
            select.numbers.emplace_back(place, std::move(token.text));
        }
        from = token.end;
    }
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
    if (translation.kind != StatementKind::Select || parser.readATextsValue()) return std::nullopt;
    for (const auto& lifted : parser.liftedLiterals()) {
        const bool seen = std::any_of(translation.parameters.begin(), translation.parameters.end(),
                                      [&](const LiteralParameter& p) { return p.name == lifted.name; });
        if (!seen) translation.parameters.push_back(lifted);
    }
    return translation;
}

std::vector<LiteralParameter> literalParametersOf(const SelectShape& select, bool numbers) {
    std::vector<LiteralParameter> parameters;
    parameters.reserve(select.texts.size() + (numbers ? select.numbers.size() : 0));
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
    if (!info) runtime::raise(runtime::err::InputTableNotFound);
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
    scope.fieldParameters = &fields;
    scope.criteria = true;
    return parser.criteria(scope).sql;
}

}  // namespace dao::detail
