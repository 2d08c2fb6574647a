/*
 * Gives a SQLite connection the functions and collations that translated statements call. Text is
 * compared without regard to ASCII case or trailing spaces, LIKE uses the Jet wildcards, and
 * string, number and date functions are named jet_*. Each scalar function returns NULL when any
 * argument is NULL and reports unusable input as a "Data type mismatch" error of the statement.
 * Matching a pattern looks for a stop request as it walks and turns it into SQLITE_INTERRUPT.
 * registerJetFunctions must run on a connection before any statement using these names is
 * prepared.
 */
#include "platform/dao/detail/jet_functions.h"

#include "platform/dao/detail/interrupt.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/date_text.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/error.h"
#include "platform/runtime/number_text.h"
#include "platform/runtime/text.h"
#include "platform/win/clock.h"

#include <sqlcipher/sqlite3.h>
#include <unicode/utf8.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace dao::detail {

namespace {

// The collation runs this on both texts of every comparison: eight bytes at a time.
bool isAscii(std::string_view text) {
    // memcpy reads the eight bytes without alignment rules; the mask is the top bit of each byte,
    // set only for a non-ASCII one. The remaining bytes are checked one by one.
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t bytes;
        std::memcpy(&bytes, text.data() + i, 8);
        if (bytes & 0x8080808080808080ull) return false;
    }
    for (; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
    }
    return true;
}

// Only the space character is dropped, not tabs or other blanks.
std::string_view dropTrailingSpaces(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

std::u32string codePoints(std::string_view text) {
    std::u32string out;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t size = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < size;) {
        UChar32 c;
        // Advances i past one UTF-8 sequence; an ill-formed one yields a negative value, kept as
        // U+FFFD so it still takes one position.
        U8_NEXT(bytes, i, size, c);
        out.push_back(c < 0 ? 0xFFFD : static_cast<char32_t>(c));
    }
    return out;
}

// ---- LIKE patterns

struct PatternItem {
    // Any and One both accept every character in matches; what makes Any take a run is
    // matchPattern.
    enum Kind { Literal, One, Any, Digit, Set } kind = Literal;
    char32_t literal = 0;
    bool negated = false;
    std::vector<std::pair<char32_t, char32_t>> ranges;

    bool matches(char32_t c) const {
        switch (kind) {
            case Literal: return c == literal;
            case One: return true;
            case Digit: return c >= U'0' && c <= U'9';
            case Set: {
                // Ranges include both ends and negation flips the result, so "[!]" with no ranges
                // accepts any character and "[]" accepts none.
                bool in = false;
                for (const auto& [low, high] : ranges) {
                    if (c >= low && c <= high) in = true;
                }
                return in != negated;
            }
            case Any: return true;
        }
        return false;
    }
};

// There is no escape character: a wildcard stands for itself only inside brackets, as in "[*]".
std::vector<PatternItem> compilePattern(const std::u32string& pattern) {
    std::vector<PatternItem> items;
    // A [ with no ] after it stands for itself; knowing where the last ] is keeps many of them linear.
    const std::size_t lastClose = pattern.rfind(U']');
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char32_t c = pattern[i];
        PatternItem item;
        if (c == U'*') {
            item.kind = PatternItem::Any;
        } else if (c == U'?') {
            item.kind = PatternItem::One;
        } else if (c == U'#') {
            item.kind = PatternItem::Digit;
        } else if (c == U'[') {
            const bool closed = lastClose != std::u32string::npos && lastClose > i;
            // A set ends at the first ']' after its '['.
            const std::size_t close = closed ? pattern.find(U']', i + 1) : std::u32string::npos;
            if (close == std::u32string::npos) {
                item.literal = c;  // an unmatched bracket stands for itself
            } else {
                item.kind = PatternItem::Set;
                std::size_t j = i + 1;
                // A '!' negates only when it comes right after the '['.
                if (j < close && pattern[j] == U'!') {
                    item.negated = true;
                    ++j;
                }
                for (; j < close; ++j) {
                    // A '-' between two characters makes a range; one placed first or last is
                    // itself, so "[a-]" holds 'a' and '-'.
                    if (j + 2 < close && pattern[j + 1] == U'-') {
                        item.ranges.emplace_back(pattern[j], pattern[j + 2]);
                        j += 2;
                    } else {
                        item.ranges.emplace_back(pattern[j], pattern[j]);
                    }
                }
                // The loop's ++i then moves past the ']'.
                i = close;
            }
        } else {
            item.literal = c;
        }
        items.push_back(std::move(item));
    }
    return items;
}

// How many steps of a match go by between two looks for a request to stop.
constexpr std::size_t StepsBetweenLooks = 1 << 16;

// At most text x pattern steps and no recursion: on a mismatch the last * takes one more character
// and the walk resumes after it. What follows the last * matches one character per item, so it is
// compared with the end of the text first.
bool matchPattern(const std::u32string& text, const std::vector<PatternItem>& pattern) {
    // With no * the search leaves textEnd and patternEnd at the full sizes, and the walk must
    // match item for character. For "a*bc" on "axxbc", the tail "bc" matches the last two
    // characters, textEnd becomes 3 and patternEnd 2; the walk then matches 'a' and the * takes
    // "xx".
    std::size_t textEnd = text.size(), patternEnd = pattern.size();
    for (std::size_t i = pattern.size(); i-- > 0;) {
        if (pattern[i].kind != PatternItem::Any) continue;
        const std::size_t tail = pattern.size() - i - 1;
        // A tail longer than the text can never match.
        if (tail > text.size()) return false;
        for (std::size_t k = 0; k < tail; ++k) {
            if (!pattern[i + 1 + k].matches(text[text.size() - tail + k])) return false;
        }
        textEnd = text.size() - tail;
        patternEnd = i + 1;
        break;
    }
    std::size_t t = 0, p = 0;
    std::size_t starP = std::string::npos, starT = 0;
    std::size_t steps = 0;
    while (t < textEnd) {
        // stopIfInterrupted raises when a stop has been asked; jetLikeFunction turns that into
        // SQLITE_INTERRUPT.
        if (++steps % StepsBetweenLooks == 0) stopIfInterrupted();
        if (p < patternEnd && pattern[p].kind == PatternItem::Any) {
            starP = p++;
            starT = t;
        } else if (p < patternEnd && pattern[p].matches(text[t])) {
            ++p;
            ++t;
        } else if (starP != std::string::npos) {
            // Back to just after the last *, which now takes one more character.
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < patternEnd && pattern[p].kind == PatternItem::Any) ++p;
    // Stars left at the end match nothing, so they are passed over before p must reach patternEnd.
    return p == patternEnd;
}

// ---- values

std::string textOf(sqlite3_value* value) {
    // Integers are written in decimal and floats with a '.' separator whatever the locale; NULL
    // reads as empty text and anything else as its text. The text is fetched before its byte
    // count, the order SQLite asks for.
    switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER: return std::to_string(sqlite3_value_int64(value));
        case SQLITE_FLOAT: return runtime::detail::numberText(sqlite3_value_double(value), ".");
        default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
            return text ? std::string(text, static_cast<std::size_t>(sqlite3_value_bytes(value))) : std::string();
        }
    }
}

double numberOf(sqlite3_value* value, bool& ok) {
    ok = true;
    switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER: return static_cast<double>(sqlite3_value_int64(value));
        case SQLITE_FLOAT: return sqlite3_value_double(value);
        default: {
            // Text is parsed with the fallback locale; when it is no number, ok turns false and 0
            // comes back.
            auto parsed = runtime::detail::parseNumber(textOf(value), runtime::Locale::fallback());
            if (!parsed) ok = false;
            return parsed.value_or(0);
        }
    }
}

bool anyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    }
    return false;
}

void resultText(sqlite3_context* context, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since text goes away when this returns.
    sqlite3_result_text(context, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

template <std::string (*Map)(std::string_view)>
void textFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    // Only the first argument is read.
    if (anyNull(argc, argv)) return sqlite3_result_null(context);
    resultText(context, Map(textOf(argv[0])));
}

void mismatch(sqlite3_context* context) {
    sqlite3_result_error(context, "Data type mismatch in criteria expression.", -1);
}

void jetLikeFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(context);
    try {
        sqlite3_result_int(context, jetLike(textOf(argv[0]), textOf(argv[1])) ? 1 : 0);
    } catch (const runtime::RuntimeError&) {
        sqlite3_result_error_code(context, SQLITE_INTERRUPT);  // the only error a match raises
    }
}

void lenFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(context);
    // Measures the text form, so a number's length is that of its digits: jet_len(123) gives 3.
    sqlite3_result_int64(context, static_cast<sqlite3_int64>(runtime::length(textOf(argv[0]))));
}

std::size_t countArgument(sqlite3_value* value, bool& ok) {
    double n = numberOf(value, ok);
    // Negative or non-numeric counts fail; the rest round to nearest with halves away from zero,
    // so 2.5 becomes 3.
    if (!ok || n < 0) {
        ok = false;
        return 0;
    }
    return static_cast<std::size_t>(std::llround(n));
}

void leftFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(context);
    bool ok;
    std::size_t n = countArgument(argv[1], ok);
    if (!ok) return mismatch(context);
    resultText(context, runtime::left(textOf(argv[0]), n));
}

void rightFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(context);
    bool ok;
    std::size_t n = countArgument(argv[1], ok);
    if (!ok) return mismatch(context);
    resultText(context, runtime::right(textOf(argv[0]), n));
}

void midFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(context);
    bool ok;
    std::size_t start = countArgument(argv[1], ok);
    // Start counts from 1, so 0 is a mismatch.
    if (!ok || start == 0) return mismatch(context);
    std::optional<std::size_t> count;
    if (argc == 3) {
        count = countArgument(argv[2], ok);
        if (!ok) return mismatch(context);
    }
    resultText(context, runtime::mid(textOf(argv[0]), start, count));
}

void instrFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(context);
    bool ok = true;
    std::size_t start = 1;
    int first = 0;
    // With three arguments the start comes first, counts from 1, and 0 is a mismatch; the search
    // compares as text.
    if (argc == 3) {
        start = countArgument(argv[0], ok);
        first = 1;
        if (!ok || start == 0) return mismatch(context);
    }
    sqlite3_result_int64(context, static_cast<sqlite3_int64>(runtime::instr(
                                      textOf(argv[first]), textOf(argv[first + 1]), start, runtime::Compare::Text)));
}

void valFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(context);
    try {
        // A RuntimeError from val is reported as a mismatch.
        sqlite3_result_double(context, runtime::val(textOf(argv[0])));
    } catch (const runtime::RuntimeError&) {
        mismatch(context);
    }
}

void cstrFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(context);
    // Floats take the number text of the fallback locale; everything else goes through textOf.
    if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT) {
        resultText(context, runtime::toText(sqlite3_value_double(argv[0]), runtime::Locale::fallback()));
        return;
    }
    resultText(context, textOf(argv[0]));
}

// A date where text is wanted, in the general form of the user's settings, as a literal date
// given for a text field is written (sql_actions.cpp).
void dateTextFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(context);
    const int type = sqlite3_value_type(argv[0]);
    // Anything other than a number is passed through as text; a number must be a valid date
    // serial.
    if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return resultText(context, textOf(argv[0]));
    const double serial = sqlite3_value_double(argv[0]);
    if (!runtime::isValidDateSerial(serial)) return mismatch(context);
    resultText(context, runtime::toText(runtime::DateValue{serial}));
}

void cdblFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(context);
    bool ok;
    double n = numberOf(argv[0], ok);
    if (!ok) return mismatch(context);
    sqlite3_result_double(context, n);
}

void clngFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(context);
    bool ok;
    double n = numberOf(argv[0], ok);
    if (!ok) return mismatch(context);
    try {
        // toLong raising on the value becomes a mismatch.
        sqlite3_result_int64(context, runtime::toLong(n));
    } catch (const runtime::RuntimeError&) {
        mismatch(context);
    }
}

void intFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(context);
    bool ok;
    double n = numberOf(argv[0], ok);
    if (!ok) return mismatch(context);
    // floor, so -2.5 gives -3 and 2.5 gives 2.
    sqlite3_result_double(context, std::floor(n));
}

void powFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(context);
    bool ok1, ok2;
    double a = numberOf(argv[0], ok1), b = numberOf(argv[1], ok2);
    if (!ok1 || !ok2) return mismatch(context);
    sqlite3_result_double(context, std::pow(a, b));
}

template <int (*Part)(runtime::DateValue)>
void datePartFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(context);
    bool ok;
    double serial = numberOf(argv[0], ok);
    // A value that is no number is read as date text before the serial check.
    if (!ok) {
        try {
            serial = runtime::toDate(textOf(argv[0])).serial;
        } catch (const runtime::RuntimeError&) {
            return mismatch(context);
        }
    }
    if (!runtime::isValidDateSerial(serial)) return mismatch(context);
    sqlite3_result_int(context, Part(runtime::DateValue{serial}));
}

// Date(), Now() and Time(): read from the process's clock on every call, so a statement kept
// prepared never holds on to the time it was first run.
template <runtime::DateValue (*Read)()>
void clockFunction(sqlite3_context* context, int, sqlite3_value**) {
    sqlite3_result_double(context, Read().serial);
}

// SQLite's collation callback: sizes are in bytes and the texts are not zero-terminated.
int collate(void*, int sizeA, const void* a, int sizeB, const void* b) {
    return compareJetText(std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(sizeA)),
                          std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(sizeB)));
}

int collateKey(void*, int sizeA, const void* a, int sizeB, const void* b) {
    return compareJetKey(std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(sizeA)),
                         std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(sizeB)));
}

using Function = void (*)(sqlite3_context*, int, sqlite3_value**);

}  // namespace

int compareJetText(std::string_view a, std::string_view b) {
    // Trailing spaces never count, so "abc " equals "ABC".
    a = dropTrailingSpaces(a);
    b = dropTrailingSpaces(b);
    if (isAscii(a) && isAscii(b)) {
        const std::size_t n = std::min(a.size(), b.size());
        std::size_t i = 0;
        // Bytes alike are alike whatever their case: passed over eight at a time (keys share long starts).
        while (i + 8 <= n && std::memcmp(a.data() + i, b.data() + i, 8) == 0) i += 8;
        for (; i < n; ++i) {
            // ASCII capitals are lowered before comparing, so 'a' and 'A' tie and both sort before
            // 'b'; when one text is a prefix of the other, the shorter comes first.
            int ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
            if (ca >= 'A' && ca <= 'Z') ca += 'a' - 'A';
            if (cb >= 'A' && cb <= 'Z') cb += 'a' - 'A';
            if (ca != cb) return ca < cb ? -1 : 1;
        }
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    }
    // Non-ASCII text goes to runtime::compareNoCase, whose result is brought to -1, 0 or 1 like
    // the ASCII path.
    const int order = runtime::compareNoCase(runtime::rtrim(a), runtime::rtrim(b));
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Leading spaces are dropped as well as the trailing ones compareJetText drops; when either side
// then starts with a non-ASCII byte, runtime::ltrim is applied to both too.
int compareJetKey(std::string_view a, std::string_view b) {
    auto dropLeading = [](std::string_view text) {
        std::size_t i = 0;
        while (i < text.size() && text[i] == ' ') ++i;
        return text.substr(i);
    };
    a = dropLeading(a);
    b = dropLeading(b);
    if ((!a.empty() && static_cast<unsigned char>(a[0]) >= 0x80) || (!b.empty() && static_cast<unsigned char>(b[0]) >= 0x80))
        return compareJetText(runtime::ltrim(a), runtime::ltrim(b));
    return compareJetText(a, b);
}

bool jetLike(std::string_view text, std::string_view pattern) {
    auto folded = [](std::string_view value) {
        // Text and pattern are folded the same way: ASCII capitals lowered and trailing spaces
        // dropped, or, for non-ASCII text, rtrim and foldCase before splitting into code points.
        // So "ABC" is like "a*", and trailing spaces of the pattern do not count.
        if (!isAscii(value)) return codePoints(runtime::foldCase(runtime::rtrim(value)));
        value = dropTrailingSpaces(value);
        std::u32string out;
        out.reserve(value.size());
        for (char c : value) out.push_back(static_cast<char32_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
        return out;
    };
    return matchPattern(folded(text), compilePattern(folded(pattern)));
}

// Date literals are read month first, with '/' in dates, ':' in times and a '.' decimal, whatever
// the user's settings; the locale is built once, on the first call. Blank text, text that is no
// date and a raise all give nothing.
std::optional<double> parseJetDateLiteral(std::string_view text) {
    static const runtime::Locale monthFirst = [] {
        runtime::Locale l;
        l.shortDate = "mm/dd/yyyy";
        l.longTime = "hh:nn:ss";
        l.dateSeparator = "/";
        l.timeSeparator = ":";
        l.decimalSeparator = ".";
        l.thousandsSeparator = ",";
        return l;
    }();
    const std::string trimmed = runtime::trim(text);
    if (trimmed.empty()) return std::nullopt;
    try {
        auto date = runtime::detail::parseDate(trimmed, monthFirst);
        if (!date) return std::nullopt;
        return date->serial;
    } catch (const runtime::RuntimeError&) {
        return std::nullopt;
    }
}

// Registers the two collations and then the functions, returning false at the first failure and
// leaving those registered before it in place.
bool registerJetFunctions(sqlite3* db) {
    if (sqlite3_create_collation(db, "JETTEXT", SQLITE_UTF8, nullptr, collate) != SQLITE_OK) return false;
    if (sqlite3_create_collation(db, "JETKEY", SQLITE_UTF8, nullptr, collateKey) != SQLITE_OK) return false;
    struct Entry {
        const char* name;
        int args;
        Function function;
    };
    // jet_mid and jet_instr are entered twice, for two and for three arguments; SQLite picks the
    // one whose count matches the call.
    static const Entry entries[] = {
        {"jet_like", 2, jetLikeFunction},
        {"jet_ucase", 1, textFunction<runtime::ucase>},
        {"jet_lcase", 1, textFunction<runtime::lcase>},
        {"jet_trim", 1, textFunction<runtime::trim>},
        {"jet_ltrim", 1, textFunction<runtime::ltrim>},
        {"jet_rtrim", 1, textFunction<runtime::rtrim>},
        {"jet_len", 1, lenFunction},
        {"jet_left", 2, leftFunction},
        {"jet_right", 2, rightFunction},
        {"jet_mid", 2, midFunction},
        {"jet_mid", 3, midFunction},
        {"jet_instr", 2, instrFunction},
        {"jet_instr", 3, instrFunction},
        {"jet_val", 1, valFunction},
        {"jet_cstr", 1, cstrFunction},
        {"jet_datetext", 1, dateTextFunction},
        {"jet_cdbl", 1, cdblFunction},
        {"jet_clng", 1, clngFunction},
        {"jet_int", 1, intFunction},
        {"jet_pow", 2, powFunction},
        {"jet_year", 1, datePartFunction<runtime::year>},
        {"jet_month", 1, datePartFunction<runtime::month>},
        {"jet_day", 1, datePartFunction<runtime::day>},
    };
    for (const auto& e : entries) {
        // SQLITE_DETERMINISTIC lets SQLite treat these as giving the same result for the same
        // arguments, which also lets them appear in index expressions.
        if (sqlite3_create_function(db, e.name, e.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, e.function,
                                    nullptr, nullptr) != SQLITE_OK)
            return false;
    }
    static const Entry clockEntries[] = {
        {"jet_date", 0, clockFunction<win::today>},
        {"jet_now", 0, clockFunction<win::now>},
        {"jet_time", 0, clockFunction<win::timeOfDay>},
    };
    for (const auto& e : clockEntries) {
        // Registered without SQLITE_DETERMINISTIC, so SQLite never reuses one call's result for
        // another.
        if (sqlite3_create_function(db, e.name, e.args, SQLITE_UTF8, nullptr, e.function, nullptr, nullptr) !=
            SQLITE_OK)
            return false;
    }
    return true;
}

}  // namespace dao::detail
