/*
 * Reads a condition text clause by clause with a cursor over its capitalised copy and rebuilds it
 * as SQL. Each clause's field passes through the caller's name map and then columnOf, its operator
 * is rewritten with one blank on each side, and its value is either quoted again through
 * db::sqlText or kept as a plain number. Clauses may be joined only by AND or OR, and any other
 * shape raises QueryExpressionSyntax quoting the text as it was given.
 */
#include "datacomp/condition.h"

#include "db/sql_text.h"
#include "platform/runtime/error.h"
#include "platform/runtime/jet_errors.h"
#include "platform/runtime/text.h"

#include <cctype>
#include <optional>

namespace datacomp {

namespace {

// Raises with the caller's own text, not the capitalised copy being read, so the message shows
// what was passed in.
[[noreturn]] void unreadable(std::string_view text) {
    runtime::raise(runtime::err::QueryExpressionSyntax, "The condition \"" + std::string(text) + "\" cannot be read.");
}

// Besides letters, digits and underscore, '/' and '-' are accepted so names such as E-MAIL or
// COUNTRY/REGION can be written without brackets, and any byte with the high bit set counts too.
bool nameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '/' || c == '-' || (c & 0x80);
}

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // Only the space character is skipped; a tab is not a blank here and makes the next read fail.
    void blanks() {
        while (at_ < text_.size() && text_[at_] == ' ') ++at_;
    }
    bool atEnd() {
        blanks();
        return at_ == text_.size();
    }
    // A word followed by a blank or the end ("AND", "OR", "LIKE").
    bool word(std::string_view w) {
        blanks();
        if (text_.substr(at_, w.size()) != w) return false;
        const std::size_t after = at_ + w.size();
        // A quote right after the word also ends it, so LIKE'AB*' reads as LIKE then a value,
        // while ORDER does not match OR because a letter follows.
        if (after < text_.size() && text_[after] != ' ' && text_[after] != '\'') return false;
        at_ = after;
        return true;
    }
    // A bracketed name runs to the first ']' with the brackets dropped and inner blanks kept, and
    // an unclosed '[' gives no field. Otherwise the name is the run of name characters, and an
    // empty run means no field.
    std::optional<std::string> field() {
        blanks();
        if (at_ < text_.size() && text_[at_] == '[') {
            const std::size_t end = text_.find(']', at_);
            if (end == std::string_view::npos) return std::nullopt;
            std::string name(text_.substr(at_ + 1, end - at_ - 1));
            at_ = end + 1;
            return name;
        }
        const std::size_t start = at_;
        while (at_ < text_.size() && nameCharacter(text_[at_])) ++at_;
        if (at_ == start) return std::nullopt;
        return std::string(text_.substr(start, at_ - start));
    }
    std::optional<std::string> op() {
        blanks();
        if (word("LIKE")) return " LIKE ";
        // Two-character symbols are tried before their one-character prefixes, so "<=" is not read
        // as "<" followed by a stray "=".
        for (std::string_view symbol : {"<=", ">=", "<>", "=", ">", "<"}) {
            if (text_.substr(at_, symbol.size()) == symbol) {
                at_ += symbol.size();
                return " " + std::string(symbol) + " ";
            }
        }
        return std::nullopt;
    }
    std::optional<std::string> value() {
        blanks();
        if (at_ < text_.size() && text_[at_] == '\'') {
            std::string literal;
            // Inside quotes a doubled quote stands for one, and the first lone quote ends the
            // value; with no closing quote there is no value. For example 'O''NEIL' yields O'NEIL,
            // which sqlText then quotes again.
            for (++at_; at_ < text_.size(); ++at_) {
                if (text_[at_] != '\'') {
                    literal += text_[at_];
                } else if (at_ + 1 < text_.size() && text_[at_ + 1] == '\'') {
                    literal += '\'';
                    ++at_;
                } else {
                    ++at_;
                    return db::sqlText(literal);
                }
            }
            return std::nullopt;
        }
        const std::size_t start = at_;
        // A number is an optional minus, then digits with at most one point; ".5" is accepted. A
        // second point ends the number, so 1.2.3 reads 1.2 and leaves .3, which the AND/OR check
        // then rejects.
        if (at_ < text_.size() && text_[at_] == '-') ++at_;
        bool digits = false, point = false;
        for (; at_ < text_.size(); ++at_) {
            const char c = text_[at_];
            if (std::isdigit(static_cast<unsigned char>(c))) digits = true;
            else if (c == '.' && !point) point = true;
            else break;
        }
        if (!digits) return std::nullopt;
        return std::string(text_.substr(start, at_ - start));
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// A name that is one plain word stays as it is; another becomes one bracketed name.
std::string columnOf(const std::string& mapped) {
    // The size test above two keeps "[]" from passing as a bracketed name, and a ']' or '[' inside
    // sends the name on to the character check.
    if (mapped.size() > 2 && mapped.front() == '[' && mapped.back() == ']' &&
        mapped.find_first_of("[]", 1) == mapped.size() - 1) {
        return mapped;
    }
    for (char c : mapped) {
        // Any character other than a letter, digit or underscore sends the whole name to
        // db::sqlName.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return db::sqlName(mapped);
    }
    return mapped;
}

}  // namespace

std::string conditionOf(std::string_view text, const FieldNameMap& mapFieldName) {
    // The whole text, quoted values included, is capitalised before reading.
    const std::string capitals = runtime::ucase(text);
    Reader reader(capitals);
    std::string condition;
    if (reader.atEnd()) return condition;
    for (;;) {
        const auto field = reader.field();
        // Each part is read only if the one before it was, so the single check on value below also
        // covers a missing field or operator.
        const auto op = field ? reader.op() : std::nullopt;
        const auto value = op ? reader.value() : std::nullopt;
        // A bracketed field of blanks only, such as [ ], is read but rejected here.
        if (!value || runtime::trim(*field).empty()) unreadable(text);
        // The field is trimmed before mapping; with the account map, EMAIL = 'A' becomes [E-MAIL]
        // = followed by the sqlText form of A.
        condition += columnOf(mapFieldName(runtime::trim(*field))) + *op + *value;
        // Ending right after a complete clause is the only way out of the loop without raising.
        if (reader.atEnd()) return condition;
        if (reader.word("AND")) condition += " AND ";
        else if (reader.word("OR")) condition += " OR ";
        else unreadable(text);
    }
}

}  // namespace datacomp
