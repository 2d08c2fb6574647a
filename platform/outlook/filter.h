#pragma once
// The filters of Items.Restrict, read by a tokenizer and a recursive parser:
//
//     filter     := or
//     or         := and { "or" and }
//     and        := not { "and" not }
//     not        := "not" not | "(" or ")" | comparison
//     comparison := "[" name "]" operator value
//     operator   := "=" | "<>" | "<" | ">" | "<=" | ">="
//     value      := "text" | 'text' | number | "True" | "False"
//
// Keywords and names are read without regard to case; a quote inside a value is doubled
// ("O""Neil"). A filter that does not follow the grammar raises 5 with the place it went wrong.

#include "platform/runtime/variant.h"

#include <memory>
#include <string>
#include <string_view>

namespace outlook::filter {

enum class Operator { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual };

struct Node {
    enum class Kind { Comparison, And, Or, Not } kind = Kind::Comparison;
    // A comparison: the field named and the value as written (text, number or Boolean).
    std::string field;
    Operator op = Operator::Equal;
    runtime::Variant value;
    std::unique_ptr<Node> left;   // the operand of Not, the left of And and Or
    std::unique_ptr<Node> right;
};

std::unique_ptr<Node> parse(std::string_view text);

}  // namespace outlook::filter
