#include "platform/dao/detail/sql_translator.h"

#include "platform/dao/detail/sql_parser.h"
#include "platform/runtime/error.h"
#include "platform/runtime/jet_errors.h"

#include <cstdio>

namespace dao::detail {

std::string serialLiteral(double serial) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", serial);
    std::string text = buffer;
    if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
    return text;
}

Translation translate(std::string_view sql, SchemaSource& schema) {
    sql::Parser parser(sql, schema, sql::Clause::Statement);
    return parser.statement();
}

std::string translateCriteria(std::string_view criteria, const SelectPlan& plan, SchemaSource& schema) {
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
    sql::Parser parser(criteria, schema, sql::Clause::Criteria);
    sql::Scope scope;
    scope.fieldParameters = &fields;
    scope.criteria = true;
    return parser.criteria(scope).sql;
}

}  // namespace dao::detail
