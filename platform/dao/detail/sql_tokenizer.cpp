/*
 * Cuts a statement into tokens in two layers. nextToken finds one token's kind and half-open byte
 * range [begin, end) without copying anything. tokenize calls nextToken again from each token's
 * end and copies the text: literal values are unescaped by literalValue, brackets and hashes are
 * stripped, and words also get an upper-cased copy. When a cut fails, tokenize stops, records the
 * error and its offset, and appends a closing End token.
 */
#include "platform/dao/detail/sql_tokenizer.h"

#include <cctype>

namespace dao::detail {

namespace {

// A byte of 0x80 or above counts as a word character, so multibyte UTF-8 letters join a word
// without being decoded.
bool isWordStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool isWordChar(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// begin and end both sit at the failing token's start, so tokenize can report that offset.
TokenSpan failure(TokenError error, std::size_t at) { return TokenSpan{TokenType::End, at, at, error}; }

}  // namespace

TokenSpan nextToken(std::string_view sql, std::size_t i) {
    const std::size_t n = sql.size();
    while (i < n && (sql[i] == ' ' || sql[i] == '\t' || sql[i] == '\r' || sql[i] == '\n')) ++i;
    // The End span sits at the text's length, not at the scan position.
    if (i >= n) return TokenSpan{TokenType::End, n, n, TokenError::None};
    const std::size_t begin = i;
    const auto c = static_cast<unsigned char>(sql[i]);
    TokenType type;
    if (c == '\'' || c == '"') {
        // A literal; the quote doubled inside stands for itself.
        ++i;
        while (true) {
            // Traced on 'it''s': the first find hits offset 3, and the next byte is a quote, so
            // both are skipped; the next find hits offset 6, which is last, so the span is [0, 7).
            const std::size_t quote = sql.find(static_cast<char>(c), i);
            if (quote == std::string_view::npos) return failure(TokenError::UnterminatedString, begin);
            i = quote + 1;
            if (i < n && sql[i] == static_cast<char>(c)) {
                ++i;
                continue;
            }
            break;
        }
        type = TokenType::String;
    } else if (c == '[') {
        // A bracketed name has no escape; its first ']' closes it.
        const std::size_t close = sql.find(']', i + 1);
        if (close == std::string_view::npos) return failure(TokenError::UnterminatedName, begin);
        type = TokenType::Bracketed;
        i = close + 1;
    } else if (c == '#') {
        // What lies between the hashes is not checked here.
        const std::size_t close = sql.find('#', i + 1);
        if (close == std::string_view::npos) return failure(TokenError::UnterminatedDate, begin);
        type = TokenType::Date;
        i = close + 1;
    } else if (isDigit(c) || (c == '.' && i + 1 < n && isDigit(static_cast<unsigned char>(sql[i + 1])))) {
        while (i < n && isDigit(static_cast<unsigned char>(sql[i]))) ++i;
        // A number starts with a digit, or with a point followed by a digit, so ".5" is a number
        // while a lone "." is a symbol. "1." takes the point without any fraction digits.
        if (i < n && sql[i] == '.') {
            ++i;
            while (i < n && isDigit(static_cast<unsigned char>(sql[i]))) ++i;
        }
        // An exponent is taken only when digits follow it. "1e+5" is one number, while "1ex" gives
        // the number "1" and then the word "ex".
        if (i < n && (sql[i] == 'e' || sql[i] == 'E')) {
            std::size_t j = i + 1;
            if (j < n && (sql[j] == '+' || sql[j] == '-')) ++j;
            if (j < n && isDigit(static_cast<unsigned char>(sql[j]))) {
                i = j;
                while (i < n && isDigit(static_cast<unsigned char>(sql[i]))) ++i;
            }
        }
        type = TokenType::Number;
    } else if (isWordStart(c)) {
        while (i < n && isWordChar(static_cast<unsigned char>(sql[i]))) ++i;
        type = TokenType::Word;
    } else {
        // The two-character operators are tried first, so "<=" is not split into "<" and "=". At
        // the last byte, substr yields a single character, which never matches.
        static constexpr std::string_view twoCharacter[] = {"<>", "<=", ">="};
        static constexpr std::string_view single = "=<>+-*/\\&^(),.;";
        type = TokenType::Symbol;
        bool matched = false;
        for (auto symbol : twoCharacter) {
            if (sql.substr(i, 2) == symbol) {
                i += 2;
                matched = true;
                break;
            }
        }
        if (!matched) {
            // Any other byte, such as '!' or '?', fails with BadCharacter.
            if (single.find(static_cast<char>(c)) == std::string_view::npos)
                return failure(TokenError::BadCharacter, begin);
            ++i;
        }
    }
    return TokenSpan{type, begin, i, TokenError::None};
}

// Expects a String span from nextToken: its first and last bytes are the quote, and every quote
// inside is the first of a doubled pair. For 'it''s' the inside is it''s; the doubled quote at 2
// appends "it'", from jumps to 4, and "s" follows, giving it's.
std::string literalValue(std::string_view sql, const TokenSpan& span) {
    const char quote = sql[span.begin];
    const std::string_view inside = sql.substr(span.begin + 1, span.end - span.begin - 2);
    std::string value;
    value.reserve(inside.size());
    std::size_t from = 0;
    while (true) {
        const std::size_t doubled = inside.find(quote, from);
        if (doubled == std::string_view::npos) break;
        value.append(inside.substr(from, doubled + 1 - from));
        from = doubled + 2;
    }
    value.append(inside.substr(from));
    return value;
}

Tokens tokenize(std::string_view sql) {
    Tokens result;
    // Most tokens are a word and a blank or a symbol.
    result.tokens.reserve(sql.size() / 4 + 2);
    std::size_t from = 0;
    while (true) {
        const TokenSpan span = nextToken(sql, from);
        if (span.error != TokenError::None) {
            result.error = span.error;
            result.errorAt = span.begin;
            // Tokens already cut are kept, and the End placed at the error's offset keeps the rule
            // that the list ends with End.
            result.tokens.push_back(Token{TokenType::End, {}, {}, span.begin, span.begin});
            return result;
        }
        Token token{span.type, {}, {}, span.begin, span.end};
        const std::string_view spanned = sql.substr(span.begin, span.end - span.begin);
        switch (span.type) {
            case TokenType::String: token.text = literalValue(sql, span); break;
            case TokenType::Bracketed:
            // Drops the first and last byte, the delimiters.
            case TokenType::Date: token.text = std::string(spanned.substr(1, spanned.size() - 2)); break;
            case TokenType::Word:
                token.text = std::string(spanned);
                // upper is what Token::isWord compares keywords against.
                token.upper = token.text;
                for (auto& ch : token.upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
                break;
            case TokenType::Number:
            case TokenType::Symbol: token.text = std::string(spanned); break;
            case TokenType::End: break;
        }
        result.tokens.push_back(std::move(token));
        // The End token is pushed before returning, so the list always ends with one.
        if (span.type == TokenType::End) return result;
        from = span.end;
    }
}

}  // namespace dao::detail
