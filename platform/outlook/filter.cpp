/*
 * Turns a Restrict filter string into a tree of Node objects in two passes: tokenize splits the
 * text into tokens tagged with their 1-based start, and Parser walks that vector by recursive
 * descent, one function per precedence level (or, and, not, comparison). Every syntax error goes
 * through malformed, which raises InvalidCall with the position and the whole filter, so a bad
 * filter yields no partial tree. Words pass through foldCase when tokenized and are then compared
 * against lower-case spellings such as "or" and "true".
 */
#include "platform/outlook/filter.h"

#include "platform/runtime/error.h"
#include "platform/runtime/text.h"

#include <cctype>
#include <vector>

namespace outlook::filter {

namespace {

enum class TokenKind { Field, Text, Number, Word, Operator, Open, Close, End };

struct Token {
    TokenKind kind;
    std::string text;
    std::size_t at;  // 1-based character position in the filter
};

[[noreturn]] void malformed(std::string_view filter, std::size_t at, std::string_view what) {
    runtime::raise(runtime::err::InvalidCall,
                   "Cannot parse condition. " + std::string(what) + " at position " + std::to_string(at) + " of \"" +
                       std::string(filter) + "\".");
}

std::vector<Token> tokenize(std::string_view filter) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < filter.size()) {
        const char c = filter[i];
        // Positions count from 1, so an error in the first character is reported at 1.
        const std::size_t at = i + 1;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
        } else if (c == '[') {
            // A field name runs to the first ], so it cannot itself hold a ]; its text is kept
            // untrimmed here and trimmed by parseComparison.
            const auto close = filter.find(']', i + 1);
            if (close == std::string_view::npos) malformed(filter, at, "A field name has no closing ]");
            tokens.push_back({TokenKind::Field, std::string(filter.substr(i + 1, close - i - 1)), at});
            i = close + 1;
        } else if (c == '"' || c == '\'') {
            std::string text;
            std::size_t j = i + 1;
            for (;;) {
                if (j >= filter.size()) malformed(filter, at, "A value has no closing quote");
                // A doubled quote of the opening kind stands for one: 'O''Neil' gives O'Neil,
                // while a quote of the other kind inside needs no doubling.
                if (filter[j] == c) {
                    if (j + 1 < filter.size() && filter[j + 1] == c) {
                        text += c;
                        j += 2;
                        continue;
                    }
                    break;
                }
                text += filter[j++];
            }
            tokens.push_back({TokenKind::Text, std::move(text), at});
            // j stops on the closing quote, so scanning resumes just past it.
            i = j + 1;
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.') {
            std::size_t j = i + 1;
            while (j < filter.size() && (std::isdigit(static_cast<unsigned char>(filter[j])) || filter[j] == '.')) ++j;
            tokens.push_back({TokenKind::Number, std::string(filter.substr(i, j - i)), at});
            i = j;
        } else if (std::isalpha(static_cast<unsigned char>(c))) {
            std::size_t j = i + 1;
            while (j < filter.size() && std::isalpha(static_cast<unsigned char>(filter[j]))) ++j;
            // Words are letters only; a digit or underscore ends the word and then fails as an
            // unexpected character or a number.
            tokens.push_back({TokenKind::Word, runtime::foldCase(filter.substr(i, j - i)), at});
            i = j;
        } else if (c == '<' || c == '>' || c == '=') {
            std::size_t length = 1;
            // Two-character operators are taken greedily (<>, <=, >=); "=<" or "=>" become two
            // tokens and the parser rejects the second.
            if (i + 1 < filter.size() && ((c == '<' && (filter[i + 1] == '>' || filter[i + 1] == '=')) ||
                                          (c == '>' && filter[i + 1] == '='))) {
                length = 2;
            }
            tokens.push_back({TokenKind::Operator, std::string(filter.substr(i, length)), at});
            i += length;
        } else if (c == '(' || c == ')') {
            tokens.push_back({c == '(' ? TokenKind::Open : TokenKind::Close, std::string(1, c), at});
            ++i;
        } else {
            malformed(filter, at, "An unexpected character");
        }
    }
    // Each token list ends with End placed one past the last character, which is the position
    // reported for anything missing at the end.
    tokens.push_back({TokenKind::End, "", filter.size() + 1});
    return tokens;
}

class Parser {
public:
    Parser(std::string_view filter) : filter_(filter), tokens_(tokenize(filter)) {}

    std::unique_ptr<Node> parseAll() {
        auto node = parseOr();
        // Text left after a whole or-expression, such as a stray ) or two comparisons with no
        // and/or between them, is reported at its own position.
        if (peek().kind != TokenKind::End) malformed(filter_, peek().at, "Unexpected text");
        return node;
    }

private:
    const Token& peek() const { return tokens_[at_]; }
    const Token& next() { return tokens_[at_++]; }
    bool isWord(std::string_view word) const { return peek().kind == TokenKind::Word && peek().text == word; }

    static std::unique_ptr<Node> join(Node::Kind kind, std::unique_ptr<Node> left, std::unique_ptr<Node> right) {
        auto node = std::make_unique<Node>();
        node->kind = kind;
        node->left = std::move(left);
        node->right = std::move(right);
        return node;
    }

    // Or binds loosest and folds left: "a and b or c" is (a and b) or c, and "a or b or c" is (a
    // or b) or c.
    std::unique_ptr<Node> parseOr() {
        auto node = parseAnd();
        while (isWord("or")) {
            next();
            node = join(Node::Kind::Or, std::move(node), parseAnd());
        }
        return node;
    }

    std::unique_ptr<Node> parseAnd() {
        auto node = parseNot();
        while (isWord("and")) {
            next();
            node = join(Node::Kind::And, std::move(node), parseNot());
        }
        return node;
    }

    std::unique_ptr<Node> parseNot() {
        if (isWord("not")) {
            next();
            // Not stacks, so "not not [a]=1" nests two Not nodes; the operand goes in left and
            // right stays null.
            return join(Node::Kind::Not, parseNot(), nullptr);
        }
        // Parentheses return the inner tree itself; no node records the grouping.
        if (peek().kind == TokenKind::Open) {
            next();
            auto inner = parseOr();
            if (peek().kind != TokenKind::Close) malformed(filter_, peek().at, "A ) is missing");
            next();
            return inner;
        }
        return parseComparison();
    }

    std::unique_ptr<Node> parseComparison() {
        const Token& field = next();
        if (field.kind != TokenKind::Field) malformed(filter_, field.at, "A [field] is expected");
        // The name is trimmed, so [ Subject ] and [Subject] name the same field, and a name of
        // only spaces is refused.
        if (runtime::trim(field.text).empty()) malformed(filter_, field.at, "A field needs a name");
        auto node = std::make_unique<Node>();
        node->field = runtime::trim(field.text);
        const Token& op = next();
        if (op.kind != TokenKind::Operator) malformed(filter_, op.at, "A comparison operator is expected");
        // The tokenizer yields only these six spellings, so the last branch is always >=.
        node->op = op.text == "=" ? Operator::Equal
                 : op.text == "<>" ? Operator::NotEqual
                 : op.text == "<" ? Operator::Less
                 : op.text == ">" ? Operator::Greater
                 : op.text == "<=" ? Operator::LessOrEqual
                 : Operator::GreaterOrEqual;
        const Token& value = next();
        switch (value.kind) {
        case TokenKind::Text: node->value = value.text; break;
        case TokenKind::Number:
            // used must cover the whole token: for "1.2.3" stod stops after "1.2" and the number
            // is refused; for "-" stod throws invalid_argument, caught through its logic_error
            // base like out_of_range.
            try {
                std::size_t used = 0;
                node->value = std::stod(value.text, &used);
                if (used != value.text.size()) malformed(filter_, value.at, "A malformed number");
            } catch (const std::logic_error&) {
                malformed(filter_, value.at, "A malformed number");
            }
            break;
        case TokenKind::Word:
            // Only true and false, in any case since words are folded, are accepted as bare
            // values.
            if (value.text == "true") node->value = true;
            else if (value.text == "false") node->value = false;
            else malformed(filter_, value.at, "A value is expected");
            break;
        default: malformed(filter_, value.at, "A value is expected");
        }
        return node;
    }

    std::string_view filter_;
    std::vector<Token> tokens_;
    // Index of the next unread token; it only moves forward.
    std::size_t at_ = 0;
};

}  // namespace

std::unique_ptr<Node> parse(std::string_view text) { return Parser(text).parseAll(); }

}  // namespace outlook::filter
