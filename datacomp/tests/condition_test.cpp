// Condition texts read as clauses whose values become literals: what they give, and what cannot be
// read at all.
#include "datacomp/condition.h"

#include "platform/runtime/error.h"
#include "platform/runtime/jet_errors.h"
#include "testkit/error_of.h"

#include <gtest/gtest.h>

namespace datacomp {
namespace {

// accountName spells two requested names in bracketed SQL form and returns every other name
// unchanged. The last case, E-mail2, is not one of those two names, yet it still comes out as
// [E-MAIL2]. So conditionOf brackets a hyphenated name on its own.
std::string accountName(std::string_view name) {
    if (name == "EMAIL") return "[E-MAIL]";
    if (name == "COUNTRYREGION") return "[COUNTRY/REGION]";
    return std::string(name);
}

TEST(ConditionText, ClausesBecomeFieldsOperatorsAndLiterals) {
    const struct {
        std::string text, condition;
    } cases[] = {
        {"", ""},
        {"Account like 'Ab*'", "ACCOUNT LIKE 'AB*'"},
        {"Email = 'a@b.c' or Account like 'Ab*'", "[E-MAIL] = 'A@B.C' OR ACCOUNT LIKE 'AB*'"},
        {"AccountID ='1001' ", "ACCOUNTID = '1001'"},
        {"Probability>=50 and Value<> -2.5", "PROBABILITY >= 50 AND VALUE <> -2.5"},
        {"Value<10 AND Value>1", "VALUE < 10 AND VALUE > 1"},
        {"Account = 'O''Neil and Sons'", "ACCOUNT = 'O''NEIL AND SONS'"},
        {"CountryRegion <= 'x'", "[COUNTRY/REGION] <= 'X'"},
        {"E-mail2 = 'x'", "[E-MAIL2] = 'X'"},
    };
    // Every case comes back upper-cased, the quoted values included. There is one space around
    // each operator and no trailing space, and a doubled quote stays doubled inside its literal.
    for (const auto& c : cases) EXPECT_EQ(conditionOf(c.text, accountName), c.condition) << c.text;
}

// Each text breaks the clause form in a different way: a bare field, a second statement, an open
// quote, a closing parenthesis, an unquoted word, no field, a dangling and, an unknown operator, a
// comment marker, or a stray bracket. Each one raises QueryExpressionSyntax.
TEST(ConditionText, WhatIsNotClausesIsRefusedAndNeverReachesTheStatement) {
    for (const std::string text : {"Account", "Account = 'x' ; delete from QMACCOUNT", "Account = 'x",
                                   "Account = 'x') or (1 = 1", "Account = x", "= 'x'", "Account = 'x' and",
                                   "Account = 'x' xor Account = 'y'", "Account = 1 -- 'x'", "[Acc]ount] = 'x'"}) {
        EXPECT_EQ(testkit::errorOf([&] { conditionOf(text, accountName); }), runtime::err::QueryExpressionSyntax)
            << text;
    }
}

}  // namespace
}  // namespace datacomp
