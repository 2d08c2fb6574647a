#pragma once
// The tokens of the desktop engine's SQL dialect: words, [bracketed names], 'text' and "text"
// literals, numbers, #date# literals and operators. Positions are byte offsets into the statement,
// so that an error can quote the clause it was found in.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dao::detail {

enum class TokenType { Word, Bracketed, String, Number, Date, Symbol, End };

struct Token {
    TokenType type = TokenType::End;
    std::string text;  // the word, the name without brackets, the literal's value, the symbol
    std::string upper; // a word in capitals (ASCII letters only), for keywords
    std::size_t begin = 0;
    std::size_t end = 0;

    // A bare word equal to the keyword (given in capitals), any case.
    bool isWord(std::string_view keyword) const { return type == TokenType::Word && upper == keyword; }
    bool isSymbol(std::string_view symbol) const { return type == TokenType::Symbol && text == symbol; }
};

// What went wrong while cutting the text into tokens.
enum class TokenError { None, UnterminatedString, UnterminatedDate, UnterminatedName, BadCharacter };

struct Tokens {
    std::vector<Token> tokens;  // always ends with an End token
    TokenError error = TokenError::None;
    std::size_t errorAt = 0;
};

Tokens tokenize(std::string_view sql);

// One token's kind and place, found without copying anything: what tokenize reads, for a caller
// that wants only some of the tokens' texts.
struct TokenSpan {
    TokenType type = TokenType::End;
    std::size_t begin = 0;
    std::size_t end = 0;
    TokenError error = TokenError::None;  // End at begin when the text cannot be cut there
};
// The token at or after `from` (blanks passed over); End at the end of the text.
TokenSpan nextToken(std::string_view sql, std::size_t from);
// A 'text' or "text" literal's value: without its quotes, a doubled quote standing for itself.
std::string literalValue(std::string_view sql, const TokenSpan& span);

}  // namespace dao::detail
