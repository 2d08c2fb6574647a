#include "platform/dao/detail/sql_tokenizer.h"

#include <cctype>

namespace dao::detail {

namespace {

bool isWordStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool isWordChar(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

Tokens tokenize(std::string_view sql) {
    Tokens result;
    auto fail = [&](TokenError error, std::size_t at) {
        result.error = error;
        result.errorAt = at;
        result.tokens.push_back(Token{TokenType::End, {}, {}, at, at});
        return result;
    };
    std::size_t i = 0;
    const std::size_t n = sql.size();
    while (true) {
        while (i < n && (sql[i] == ' ' || sql[i] == '\t' || sql[i] == '\r' || sql[i] == '\n')) ++i;
        if (i >= n) break;
        const std::size_t begin = i;
        const auto c = static_cast<unsigned char>(sql[i]);
        Token token;
        token.begin = begin;
        if (c == '\'' || c == '"') {
            // A literal; the quote doubled inside stands for itself.
            const char quote = static_cast<char>(c);
            std::string value;
            ++i;
            bool closed = false;
            while (i < n) {
                if (sql[i] == quote) {
                    if (i + 1 < n && sql[i + 1] == quote) {
                        value += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                value += sql[i++];
            }
            if (!closed) return fail(TokenError::UnterminatedString, begin);
            token.type = TokenType::String;
            token.text = std::move(value);
        } else if (c == '[') {
            const std::size_t close = sql.find(']', i + 1);
            if (close == std::string_view::npos) return fail(TokenError::UnterminatedName, begin);
            token.type = TokenType::Bracketed;
            token.text = std::string(sql.substr(i + 1, close - i - 1));
            i = close + 1;
        } else if (c == '#') {
            const std::size_t close = sql.find('#', i + 1);
            if (close == std::string_view::npos) return fail(TokenError::UnterminatedDate, begin);
            token.type = TokenType::Date;
            token.text = std::string(sql.substr(i + 1, close - i - 1));
            i = close + 1;
        } else if (isDigit(c) || (c == '.' && i + 1 < n && isDigit(static_cast<unsigned char>(sql[i + 1])))) {
            while (i < n && isDigit(static_cast<unsigned char>(sql[i]))) ++i;
            if (i < n && sql[i] == '.') {
                ++i;
                while (i < n && isDigit(static_cast<unsigned char>(sql[i]))) ++i;
            }
            if (i < n && (sql[i] == 'e' || sql[i] == 'E')) {
                std::size_t j = i + 1;
                if (j < n && (sql[j] == '+' || sql[j] == '-')) ++j;
                if (j < n && isDigit(static_cast<unsigned char>(sql[j]))) {
                    i = j;
                    while (i < n && isDigit(static_cast<unsigned char>(sql[i]))) ++i;
                }
            }
            token.type = TokenType::Number;
            token.text = std::string(sql.substr(begin, i - begin));
        } else if (isWordStart(c)) {
            while (i < n && isWordChar(static_cast<unsigned char>(sql[i]))) ++i;
            token.type = TokenType::Word;
            token.text = std::string(sql.substr(begin, i - begin));
            token.upper = token.text;
            for (auto& ch : token.upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        } else {
            static constexpr std::string_view twoCharacter[] = {"<>", "<=", ">="};
            token.type = TokenType::Symbol;
            bool matched = false;
            for (auto symbol : twoCharacter) {
                if (sql.substr(i, 2) == symbol) {
                    token.text = std::string(symbol);
                    i += 2;
                    matched = true;
                    break;
                }
            }
            if (!matched) {
                static constexpr std::string_view single = "=<>+-*/\\&^(),.;";
                if (single.find(static_cast<char>(c)) == std::string_view::npos)
                    return fail(TokenError::BadCharacter, begin);
                token.text = std::string(1, static_cast<char>(c));
                ++i;
            }
        }
        token.end = i;
        result.tokens.push_back(std::move(token));
    }
    result.tokens.push_back(Token{TokenType::End, {}, {}, n, n});
    return result;
}

}  // namespace dao::detail
