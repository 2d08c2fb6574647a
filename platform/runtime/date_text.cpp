#include "platform/runtime/date_text.h"

#include "platform/runtime/datetime.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace runtime::detail {

namespace {

constexpr std::array<std::string_view, 12> Months = {"January", "February", "March",     "April",   "May",      "June",
                                                     "July",    "August",   "September", "October", "November",
                                                     "December"};
constexpr std::array<std::string_view, 7> Weekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                      "Thursday", "Friday", "Saturday"};

enum class Kind { Number, Word, DateSep, TimeSep, EitherSep, Blank };

struct Token {
    Kind kind;
    int value = 0;   // a number's value
    int digits = 0;  // a number's count of digits
    std::string word{};  // a word in upper case
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::size_t matchLength(std::string_view text, std::size_t pos, std::initializer_list<std::string_view> separators) {
    std::size_t best = 0;
    for (std::string_view sep : separators) {
        if (sep.empty() || sep.size() <= best || isDigit(sep[0]) || isLetter(sep[0])) continue;
        if (text.substr(pos, sep.size()) == sep) best = sep.size();
    }
    return best;
}

std::optional<std::vector<Token>> tokenize(std::string_view text, const Locale& locale) {
    std::vector<Token> tokens;
    auto push = [&](Token t) {
        if (t.kind == Kind::Blank && (tokens.empty() || tokens.back().kind == Kind::Blank)) return;
        tokens.push_back(std::move(t));
    };
    for (std::size_t pos = 0; pos < text.size();) {
        const char c = text[pos];
        if (isDigit(c)) {
            Token t{Kind::Number};
            for (; pos < text.size() && isDigit(text[pos]); ++pos) {
                if (++t.digits > 9) return std::nullopt;
                t.value = t.value * 10 + (text[pos] - '0');
            }
            push(t);
            continue;
        }
        if (isLetter(c)) {
            Token t{Kind::Word};
            for (; pos < text.size() && isLetter(text[pos]); ++pos) t.word += upper(text[pos]);
            push(t);
            continue;
        }
        const std::size_t asDate = matchLength(text, pos, {locale.dateSeparator, "/", "-", "."});
        const std::size_t asTime = matchLength(text, pos, {locale.timeSeparator, ":"});
        if (asDate > 0 || asTime > 0) {
            const Kind kind = asDate == asTime ? Kind::EitherSep : (asDate > asTime ? Kind::DateSep : Kind::TimeSep);
            push(Token{kind});
            pos += std::max(asDate, asTime);
            continue;
        }
        if (c == ',' || c == '\t') {
            push(Token{Kind::Blank});
            ++pos;
            continue;
        }
        const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
        std::int64_t next = static_cast<std::int64_t>(pos);
        UChar32 code;
        U8_NEXT(bytes, next, static_cast<std::int64_t>(text.size()), code);
        if (code < 0 || u_charType(code) != U_SPACE_SEPARATOR) return std::nullopt;
        push(Token{Kind::Blank});
        pos = static_cast<std::size_t>(next);
    }
    return tokens;
}

// The index (1-based) of the name the word abbreviates to at least three letters, or 0.
template <std::size_t N>
int nameIndex(const std::string& word, const std::array<std::string_view, N>& names) {
    if (word.size() < 3) return 0;
    for (std::size_t i = 0; i < N; ++i) {
        const std::string_view name = names[i];
        if (word.size() > name.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < word.size() && same; ++k) same = upper(name[k]) == word[k];
        if (same) return static_cast<int>(i) + 1;
    }
    return 0;
}

bool isAmPm(const Token& t) {
    return t.kind == Kind::Word && (t.word == "AM" || t.word == "PM" || t.word == "A" || t.word == "P");
}

struct TimeOfDay {
    int hour = 0, minute = 0, second = 0;
};

struct Element {
    bool isMonthName;
    int value;
    int digits;
    bool looksLikeYear() const { return !isMonthName && (digits >= 3 || value > 31); }
};

// The positions of day, month and year in the user's short date pattern ("dd/mm/yyyy": 0, 1, 2).
struct Order {
    int day = 0, month = 1, year = 2;
};

Order orderOf(std::string_view pattern) {
    std::string seen;
    char quote = 0;
    for (char c : pattern) {
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') quote = c;
        const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if ((lower == 'd' || lower == 'm' || lower == 'y') && seen.find(lower) == std::string::npos) seen += lower;
    }
    for (char c : std::string_view("dmy")) {
        if (seen.find(c) == std::string::npos) seen += c;
    }
    return {static_cast<int>(seen.find('d')), static_cast<int>(seen.find('m')), static_cast<int>(seen.find('y'))};
}

int fullYear(const Element& e) {
    if (e.digits > 2) return e.value;
    return e.value < 30 ? 2000 + e.value : 1900 + e.value;
}

struct Ymd {
    int year, month, day;
};

bool isValid(const Ymd& d) {
    return d.year >= 100 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
           d.day <= daysInMonth(d.year, d.month);
}

// A day and month that cannot be valid in the order read are taken the other way round.
std::optional<Ymd> dayMonthEitherWay(int year, int day, int month) {
    if (isValid({year, month, day})) return Ymd{year, month, day};
    if (isValid({year, day, month})) return Ymd{year, day, month};
    return std::nullopt;
}

std::optional<Ymd> resolveWithMonthName(const std::vector<Element>& elements) {
    std::vector<Element> numbers;
    int month = 0;
    for (const Element& e : elements) {
        if (e.isMonthName) month = e.value;
        else numbers.push_back(e);
    }
    if (numbers.size() == 1 && numbers[0].looksLikeYear()) return Ymd{fullYear(numbers[0]), month, 1};
    if (numbers.size() != 2 || (numbers[0].looksLikeYear() && numbers[1].looksLikeYear())) return std::nullopt;
    const std::size_t yearAt = numbers[0].looksLikeYear() ? 0 : 1;
    const Ymd date{fullYear(numbers[yearAt]), month, numbers[1 - yearAt].value};
    return isValid(date) ? std::optional<Ymd>(date) : std::nullopt;
}

std::optional<Ymd> resolveNumbers(const std::vector<Element>& e, const Order& order) {
    int yearAt = -1;
    for (std::size_t i = 0; i < e.size(); ++i) {
        if (e[i].looksLikeYear()) {
            if (yearAt >= 0) return std::nullopt;
            yearAt = static_cast<int>(i);
        }
    }
    if (e.size() == 2) {
        if (yearAt < 0) return std::nullopt;  // a day and month alone would need today's year
        const Ymd date{fullYear(e[static_cast<std::size_t>(yearAt)]), e[static_cast<std::size_t>(1 - yearAt)].value, 1};
        return isValid(date) ? std::optional<Ymd>(date) : std::nullopt;
    }
    if (e.size() != 3) return std::nullopt;
    const bool yearFirstText = yearAt == 0;
    if (yearAt < 0) yearAt = order.year;
    std::vector<Element> rest;
    for (std::size_t i = 0; i < 3; ++i) {
        if (static_cast<int>(i) != yearAt) rest.push_back(e[i]);
    }
    const int year = fullYear(e[static_cast<std::size_t>(yearAt)]);
    const bool dayFirst = !yearFirstText && order.day < order.month;
    return dayFirst ? dayMonthEitherWay(year, rest[0].value, rest[1].value)
                    : dayMonthEitherWay(year, rest[1].value, rest[0].value);
}

}  // namespace

std::string_view monthName(int month, bool abbreviated) {
    const std::string_view name = Months.at(static_cast<std::size_t>(month - 1));
    return abbreviated ? name.substr(0, 3) : name;
}

std::string_view weekdayName(int weekday, bool abbreviated) {
    const std::string_view name = Weekdays.at(static_cast<std::size_t>(weekday - 1));
    return abbreviated ? name.substr(0, 3) : name;
}

std::optional<DateValue> parseDate(std::string_view text, const Locale& locale) {
    const auto tokens = tokenize(text, locale);
    if (!tokens) return std::nullopt;
    const std::vector<Token>& t = *tokens;

    std::vector<Element> elements;
    std::optional<TimeOfDay> time;
    std::optional<bool> pm;
    bool separatorPending = false;  // a date separator waits for the part after it
    auto kindAt = [&](std::size_t i) { return i < t.size() ? t[i].kind : Kind::Blank; };
    auto amPmFollows = [&](std::size_t i) {
        while (kindAt(i) == Kind::Blank && i < t.size()) ++i;
        return i < t.size() && isAmPm(t[i]);
    };

    for (std::size_t i = 0; i < t.size(); ++i) {
        const Token& token = t[i];
        switch (token.kind) {
            case Kind::Blank:
                break;
            case Kind::Number: {
                // With "." for both dates and times, a time is the group after the date.
                const bool startsTime =
                    kindAt(i + 1) == Kind::TimeSep ||
                    (kindAt(i + 1) == Kind::EitherSep && !elements.empty() && !separatorPending && i > 0 &&
                     t[i - 1].kind == Kind::Blank);
                if (startsTime) {
                    if (time || separatorPending || kindAt(i + 2) != Kind::Number) return std::nullopt;
                    TimeOfDay tod{token.value, t[i + 2].value, 0};
                    i += 2;
                    const Kind sep = kindAt(i + 1);
                    if ((sep == Kind::TimeSep || sep == Kind::EitherSep) && kindAt(i + 2) == Kind::Number) {
                        tod.second = t[i + 2].value;
                        i += 2;
                    }
                    time = tod;
                } else if (!time && amPmFollows(i + 1)) {
                    time = TimeOfDay{token.value, 0, 0};
                } else {
                    elements.push_back({false, token.value, token.digits});
                    separatorPending = false;
                }
                break;
            }
            case Kind::Word:
                if (isAmPm(token)) {
                    if (pm) return std::nullopt;
                    pm = token.word[0] == 'P';
                } else if (const int month = nameIndex(token.word, Months)) {
                    elements.push_back({true, month, 0});
                    separatorPending = false;
                } else if (!nameIndex(token.word, Weekdays)) {
                    return std::nullopt;
                }
                break;
            case Kind::DateSep:
            case Kind::EitherSep:
                if (elements.empty() || separatorPending) return std::nullopt;
                separatorPending = true;
                break;
            case Kind::TimeSep:
                return std::nullopt;
        }
    }
    if (separatorPending || (pm && !time) || (elements.empty() && !time)) return std::nullopt;

    TimeOfDay tod = time.value_or(TimeOfDay{});
    if (pm) {
        if (tod.hour > 12) return std::nullopt;
        tod.hour = tod.hour % 12 + (*pm ? 12 : 0);
    }
    if (tod.hour > 23 || tod.minute > 59 || tod.second > 59) return std::nullopt;
    if (elements.empty()) return timeSerial(tod.hour, tod.minute, tod.second);

    int monthNames = 0;
    for (const Element& e : elements) monthNames += e.isMonthName;
    if (monthNames > 1) return std::nullopt;
    const std::optional<Ymd> date =
        monthNames ? resolveWithMonthName(elements) : resolveNumbers(elements, orderOf(locale.shortDate));
    if (!date) return std::nullopt;
    return makeDateTime(date->year, date->month, date->day, tod.hour, tod.minute, tod.second);
}

}  // namespace runtime::detail
