/*
 * Builds a runtime::Locale from environment variables. For the time and the numeric category in
 * turn, it picks a locale name from LC_ALL, then the category, then LANG, and asks ICU for that
 * locale's short date, medium time and decimal symbols. ICU pattern letters are converted to the
 * letters the system uses. Each category overwrites the fallback only when ICU has data for the
 * requested language, so dates and numbers can come from different locales. useUserLocale installs
 * the result as the current locale.
 */
#include "platform/win/user_locale.h"

#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

namespace win {

// An unset variable gives nullopt; a set but empty one gives "", which localeFor passes over as if
// unset.
std::optional<std::string> processEnvironment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}

namespace {

// The ICU locale for a category, or none when the environment names no real locale.
std::optional<icu::Locale> localeFor(const Environment& env, const std::string& category) {
    std::string name;
    // The first variable with a non-empty value wins, even when that value later proves unusable;
    // the lookup does not fall through to LANG in that case.
    for (const std::string& var : {std::string("LC_ALL"), category, std::string("LANG")}) {
        if (auto value = env(var); value && !value->empty()) {
            name = *value;
            break;
        }
    }
    // Drops the codeset and any modifier: "de_DE.UTF-8" becomes "de_DE", and a name with neither
    // is kept whole.
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return std::nullopt;
    icu::Locale locale(name.c_str());
    // A name ICU cannot parse, or one from which it reads no language, is treated like an unset
    // one.
    if (locale.isBogus() || std::string(locale.getLanguage()).empty()) return std::nullopt;
    return locale;
}

// ICU answers with other data (root, or the process default) for a language it does not know;
// that is not the user's setting.
bool hasDataFor(const icu::Locale& valid, const icu::Locale& wanted) {
    // Only the languages are compared, so a requested "en_ZZ" that ICU serves from "en" still
    // counts as the user's setting, while a request served from root does not.
    return std::string(valid.getLanguage()) == wanted.getLanguage();
}

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// ICU pattern letters to the letters the operating system gives ("M/d/yy" -> "M/d/yyyy").
std::string toSystemPattern(const icu::UnicodeString& icuPattern) {
    std::string pattern = utf8(icuPattern);
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        if (c == '\'') {
            // A quoted literal is copied with its quotes; an unclosed quote runs to the end of the
            // pattern.
            size_t end = pattern.find('\'', i + 1);
            if (end == std::string::npos) end = pattern.size() - 1;
            out += pattern.substr(i, end - i + 1);
            i = end + 1;
            continue;
        }
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        i += run;
        switch (c) {
            // Any year width becomes four digits, so "M/d/yy" turns into "M/d/yyyy".
            case 'y': case 'u': case 'Y': out += "yyyy"; break;
            // Month runs of 1 and 2 keep their length, 3 stays abbreviated, and 4 or more become
            // the full name "MMMM".
            case 'M': case 'L': out += std::string(run <= 2 ? run : (run == 3 ? 3 : 4), 'M'); break;
            case 'd': out += std::string(std::min<size_t>(run, 2), 'd'); break;
            // Weekday names become "ddd" when abbreviated (up to three letters) and "dddd" when
            // longer.
            case 'E': case 'c': out += run <= 3 ? "ddd" : "dddd"; break;
            case 'H': case 'k': out += std::string(std::min<size_t>(run, 2), 'H'); break;
            case 'h': case 'K': out += std::string(std::min<size_t>(run, 2), 'h'); break;
            case 'm': out += run >= 2 ? "mm" : "m"; break;
            case 's': out += run >= 2 ? "ss" : "s"; break;
            // Every ICU day-period letter becomes the system's AM/PM marker, so "h:mm:ss a" turns
            // into "h:mm:ss tt".
            case 'a': case 'b': case 'B': out += "tt"; break;
            default:
                // Other letters are dropped; punctuation and digits are copied as many times as
                // they ran.
                if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) break;  // eras, zones: not shown
                out.append(run, c);
        }
    }
    // Narrow and no-break spaces that ICU puts before AM/PM read as plain blanks.
    for (const std::string& wide : {std::string("\u202F"), std::string("\u00A0")}) {
        // Each pass replaces the first occurrence, and the loop repeats until none is left.
        for (size_t at; (at = out.find(wide)) != std::string::npos;) out.replace(at, wide.size(), " ");
    }
    return out;
}

// The first character of a pattern that is neither a letter nor inside quotes.
std::string separatorOf(const std::string& pattern, const std::string& otherwise) {
    // Letters and blanks are passed over; a quote toggles literal text, which is skipped too.
    // "dd.MM.yyyy" gives ".", and "h:mm:ss tt" gives ":".
    bool quoted = false;
    for (char c : pattern) {
        if (c == '\'') quoted = !quoted;
        else if (!quoted && !std::isalpha(static_cast<unsigned char>(c)) && c != ' ') return std::string(1, c);
    }
    // A pattern made only of letters and blanks keeps the separator it had before.
    return otherwise;
}

}  // namespace

runtime::Locale readUserLocale(const Environment& env) {
    // Every field starts at the fallback, so a category the environment does not give keeps its
    // fallback values.
    runtime::Locale result = runtime::Locale::fallback();

    if (auto locale = localeFor(env, "LC_TIME")) {
        UErrorCode status = U_ZERO_ERROR;
        // The short date and medium time styles; for en_US these give "M/d/yy" and "h:mm:ss a",
        // which become "M/d/yyyy" and "h:mm:ss tt".
        std::unique_ptr<icu::DateFormat> date(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, *locale));
        std::unique_ptr<icu::DateFormat> time(icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, *locale));
        // toPattern exists only on SimpleDateFormat; a formatter of another kind leaves the
        // fallback in place.
        auto* simpleDate = dynamic_cast<icu::SimpleDateFormat*>(date.get());
        auto* simpleTime = dynamic_cast<icu::SimpleDateFormat*>(time.get());
        // Only the date formatter's locale is checked for data; the time formatter is taken for
        // the same locale.
        if (simpleDate && simpleTime && hasDataFor(simpleDate->getLocale(ULOC_VALID_LOCALE, status), *locale)) {
            icu::UnicodeString datePattern, timePattern;
            result.shortDate = toSystemPattern(simpleDate->toPattern(datePattern));
            result.longTime = toSystemPattern(simpleTime->toPattern(timePattern));
            // Separators are read from the converted patterns, with the fallback separators as
            // defaults.
            result.dateSeparator = separatorOf(result.shortDate, result.dateSeparator);
            result.timeSeparator = separatorOf(result.longTime, result.timeSeparator);
        }
    }

    if (auto locale = localeFor(env, "LC_NUMERIC")) {
        UErrorCode status = U_ZERO_ERROR;
        icu::DecimalFormatSymbols symbols(*locale, status);
        // The status set by the constructor is checked before the symbols are used.
        if (U_SUCCESS(status) && hasDataFor(symbols.getLocale(ULOC_VALID_LOCALE, status), *locale)) {
            // ICU symbols are converted to UTF-8, so a separator may take more than one byte.
            result.decimalSeparator = utf8(symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
            result.thousandsSeparator = utf8(symbols.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol));
        }
    }
    return result;
}

// Reads from the process environment, the default argument of readUserLocale.
void useUserLocale() { runtime::setCurrentLocale(readUserLocale()); }

}  // namespace win
