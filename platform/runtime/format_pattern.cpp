/*
 * Splits a pattern into items, each either one UTF-8 character that may carry a meaning or a
 * literal run from quotes or a backslash escape. isChar lets the formatters test a single
 * non-literal item against a letter.
 */
#include "platform/runtime/format_pattern.h"

#include <unicode/utf8.h>

#include <cstdint>

namespace runtime::detail {

namespace {

// U8_NEXT always consumes the lead byte, so even an ill-formed sequence gives a length of at least
// one and the lexer moves on.
std::size_t charLength(std::string_view text, std::size_t pos) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    std::int64_t next = static_cast<std::int64_t>(pos);
    UChar32 code;
    U8_NEXT(bytes, next, static_cast<std::int64_t>(text.size()), code);
    return static_cast<std::size_t>(next) - pos;
}

}  // namespace

std::vector<PatternItem> lexPattern(std::string_view pattern) {
    std::vector<PatternItem> items;
    for (std::size_t pos = 0; pos < pattern.size();) {
        const char c = pattern[pos];
        // An unclosed quote takes the rest of the pattern as literal text: "ab becomes the literal
        // ab, and pos passes the end.
        if (c == '"' || c == '\'') {
            // A doubled single quote inside single quotes is one quote, as in Windows patterns.
            std::string text;
            std::size_t at = pos + 1;
            for (; at < pattern.size(); ++at) {
                if (pattern[at] != c) {
                    text += pattern[at];
                } else if (c == '\'' && at + 1 < pattern.size() && pattern[at + 1] == '\'') {
                    text += c;
                    ++at;
                } else {
                    break;
                }
            }
            // For '' the loop stops at once with no text, so it becomes a single literal quote. ""
            // stays an empty literal.
            if (c == '\'' && at == pos + 1 && at < pattern.size()) text = "'";  // '' alone
            items.push_back({true, text});
            pos = at + 1;
        } else if (c == '\\' && pos + 1 < pattern.size()) {
            const std::size_t n = charLength(pattern, pos + 1);
            items.push_back({true, std::string(pattern.substr(pos + 1, n))});
            pos += 1 + n;
        } else {
            const std::size_t n = charLength(pattern, pos);
            items.push_back({false, std::string(pattern.substr(pos, n))});
            pos += n;
        }
    }
    return items;
}

// Literals and multi-byte characters never match, and case folding covers ASCII letters only.
bool isChar(const PatternItem& item, char c, bool ignoreCase) {
    if (item.literal || item.text.size() != 1) return false;
    const char t = item.text[0];
    if (t == c) return true;
    auto lower = [](char x) { return static_cast<char>(x >= 'A' && x <= 'Z' ? x - 'A' + 'a' : x); };
    return ignoreCase && lower(t) == lower(c);
}

}  // namespace runtime::detail
