#include "platform/runtime/date_format.h"

#include "platform/runtime/date_text.h"
#include "platform/runtime/datetime.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <utility>

namespace runtime::detail {

namespace {

enum class T {
    Literal, Day, Day2, DayShort, DayLong, ShortDate, Month, Month2, MonthShort, MonthLong, DayOfYear, Year2,
    Year4, Hour, Hour2, Minute, Minute2, Second, Second2, Weekday, Week, Quarter, AmPm, LongTime, General,
    DateSep, TimeSep
};

struct Token {
    Token(T k = T::Literal, std::string t = {}, std::string a = {}, std::string p = {})
        : kind(k), text(std::move(t)), am(std::move(a)), pm(std::move(p)) {}
    T kind;
    std::string text;     // a literal's text
    std::string am, pm;   // the markers an AM/PM token prints
};

char lowerLetter(const PatternItem& item) {
    if (item.literal || item.text.size() != 1) return 0;
    const char c = item.text[0];
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    return c >= 'a' && c <= 'z' ? c : 0;
}

bool matches(const std::vector<PatternItem>& items, std::size_t at, std::string_view word) {
    if (at + word.size() > items.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k) {
        if (!isChar(items[at + k], word[k], true)) return false;
    }
    return true;
}

// AM/PM, am/pm, A/P, a/p and AMPM: the case of the first letter decides the case printed.
std::optional<std::size_t> amPmAt(const std::vector<PatternItem>& items, std::size_t at, Token& token) {
    const bool upper = !items[at].literal && items[at].text == "A";
    for (std::string_view form : {"am/pm", "ampm", "a/p"}) {
        if (!matches(items, at, form)) continue;
        const bool single = form == "a/p";
        token = {T::AmPm, {}, single ? "a" : "am", single ? "p" : "pm"};
        if (upper || form == "ampm") {
            std::transform(token.am.begin(), token.am.end(), token.am.begin(), ::toupper);
            std::transform(token.pm.begin(), token.pm.end(), token.pm.begin(), ::toupper);
        }
        return form.size();
    }
    return std::nullopt;
}

std::vector<Token> tokenize(const std::vector<PatternItem>& items) {
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < items.size();) {
        const PatternItem& item = items[i];
        Token amPm;
        if (item.literal) {
            tokens.push_back({T::Literal, item.text});
            ++i;
            continue;
        }
        if (auto used = amPmAt(items, i, amPm)) {
            tokens.push_back(amPm);
            i += *used;
            continue;
        }
        const char c = lowerLetter(item);
        std::size_t run = 0;
        while (c && i + run < items.size() && lowerLetter(items[i + run]) == c) ++run;
        auto take = [&](T kind, std::size_t count) {
            tokens.push_back({kind, {}});
            i += count;
        };
        switch (c) {
            case 'd':
                if (run >= 5) take(T::ShortDate, std::min<std::size_t>(run, 6));
                else take(std::array{T::Day, T::Day2, T::DayShort, T::DayLong}[run - 1], run);
                break;
            case 'm': {
                const std::size_t n = std::min<std::size_t>(run, 4);
                take(std::array{T::Month, T::Month2, T::MonthShort, T::MonthLong}[n - 1], n);
                break;
            }
            case 'y':
                if (run >= 4) take(T::Year4, 4);
                else if (run >= 2) take(T::Year2, 2);
                else take(T::DayOfYear, 1);
                break;
            case 'h': run >= 2 ? take(T::Hour2, 2) : take(T::Hour, 1); break;
            case 'n': run >= 2 ? take(T::Minute2, 2) : take(T::Minute, 1); break;
            case 's': run >= 2 ? take(T::Second2, 2) : take(T::Second, 1); break;
            case 'w': run >= 2 ? take(T::Week, 2) : take(T::Weekday, 1); break;
            case 'q': take(T::Quarter, 1); break;
            case 'c': take(T::General, 1); break;
            case 't':
                if (run >= 5) {
                    take(T::LongTime, 5);
                } else if (run >= 2) {
                    tokens.push_back({T::AmPm, {}, "AM", "PM"});
                    i += 2;
                } else {
                    tokens.push_back({T::Literal, item.text});
                    ++i;
                }
                break;
            default:
                if (item.text == "/") tokens.push_back({T::DateSep, {}});
                else if (item.text == ":") tokens.push_back({T::TimeSep, {}});
                else tokens.push_back({T::Literal, item.text});
                ++i;
        }
    }

    // m and mm right after an hour are minutes; literals and separators may stand between.
    bool afterHour = false;
    for (Token& t : tokens) {
        if (t.kind == T::Hour || t.kind == T::Hour2) {
            afterHour = true;
        } else if ((t.kind == T::Month || t.kind == T::Month2) && afterHour) {
            t.kind = t.kind == T::Month ? T::Minute : T::Minute2;
            afterHour = false;
        } else if (t.kind != T::Literal && t.kind != T::DateSep && t.kind != T::TimeSep) {
            afterHour = false;
        }
    }
    return tokens;
}

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::string render(DateValue date, std::string_view pattern, const Locale& locale, int depth);

// The short date, long time and general forms a pattern may ask for. Inside them the fallback
// patterns stand in, so a locale pattern that names itself cannot loop.
std::string expanded(DateValue date, T kind, const Locale& locale, int depth) {
    const Locale& patterns = depth == 0 ? locale : Locale::fallback();
    if (kind == T::ShortDate) return render(date, patterns.shortDate, locale, depth + 1);
    if (kind == T::LongTime) return render(date, patterns.longTime, locale, depth + 1);
    const bool noDate = datePart(date).serial == 0, noTime = timePart(date).serial == 0;
    if (noDate) return render(date, patterns.longTime, locale, depth + 1);
    if (noTime) return render(date, patterns.shortDate, locale, depth + 1);
    return render(date, patterns.shortDate, locale, depth + 1) + " " +
           render(date, patterns.longTime, locale, depth + 1);
}

std::string render(DateValue date, std::string_view pattern, const Locale& locale, int depth) {
    const std::vector<Token> tokens = tokenize(lexPattern(pattern));
    const bool twelveHour = std::any_of(tokens.begin(), tokens.end(), [](const Token& t) { return t.kind == T::AmPm; });
    const DateParts p = dateParts(date);
    const int hour = twelveHour ? (p.hour % 12 == 0 ? 12 : p.hour % 12) : p.hour;
    std::string out;
    for (const Token& t : tokens) {
        switch (t.kind) {
            case T::Literal: out += t.text; break;
            case T::Day: out += std::to_string(p.day); break;
            case T::Day2: out += twoDigits(p.day); break;
            case T::DayShort: out += weekdayName(weekday(date), true); break;
            case T::DayLong: out += weekdayName(weekday(date), false); break;
            case T::Month: out += std::to_string(p.month); break;
            case T::Month2: out += twoDigits(p.month); break;
            case T::MonthShort: out += monthName(p.month, true); break;
            case T::MonthLong: out += monthName(p.month, false); break;
            case T::DayOfYear: out += std::to_string(dayOfYear(date)); break;
            case T::Year2: out += twoDigits(p.year % 100); break;
            case T::Year4: out += std::to_string(p.year); break;
            case T::Hour: out += std::to_string(hour); break;
            case T::Hour2: out += twoDigits(hour); break;
            case T::Minute: out += std::to_string(p.minute); break;
            case T::Minute2: out += twoDigits(p.minute); break;
            case T::Second: out += std::to_string(p.second); break;
            case T::Second2: out += twoDigits(p.second); break;
            case T::Weekday: out += std::to_string(weekday(date)); break;
            case T::Week: {
                const int firstWeekday = weekday(dateSerial(p.year, 1, 1));
                out += std::to_string((dayOfYear(date) + firstWeekday - 2) / 7 + 1);
                break;
            }
            case T::Quarter: out += std::to_string((p.month - 1) / 3 + 1); break;
            case T::AmPm: out += p.hour < 12 ? t.am : t.pm; break;
            case T::DateSep: out += locale.dateSeparator; break;
            case T::TimeSep: out += locale.timeSeparator; break;
            case T::ShortDate:
            case T::LongTime:
            case T::General: out += expanded(date, t.kind, locale, depth); break;
        }
    }
    return out;
}

}  // namespace

bool isDatePattern(const std::vector<PatternItem>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        const char c = lowerLetter(items[i]);
        if (c && std::string_view("dmyhnswqc").find(c) != std::string_view::npos) return true;
        if (c == 't' && i + 1 < items.size() && lowerLetter(items[i + 1]) == 't') return true;
        if (c == 'a' && matches(items, i, "a/p")) return true;
    }
    return false;
}

std::string formatDate(DateValue date, std::string_view pattern, const Locale& locale) {
    return render(date, pattern, locale, 0);
}

}  // namespace runtime::detail
