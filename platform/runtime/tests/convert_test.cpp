#include "platform/runtime/convert.h"

#include "platform/runtime/datetime.h"
#include "platform/runtime/tests/test_locales.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace runtime;
using runtime::testing::errorOf;
using runtime::testing::LocaleNames;
using runtime::testing::tableLocales;

// NewYearsEve is at midnight, so text conversions show only its date. ChristmasAfternoon carries
// 14:30 and shows both date and time.
const DateValue NewYearsEve = dateSerial(2001, 12, 31);
const DateValue ChristmasAfternoon = makeDateTime(2002, 12, 25, 14, 30);

std::string show(double d) {
    char buffer[64];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, d).ptr;
    return std::string(buffer, end);
}
std::string show(std::int64_t n) { return std::to_string(n); }
std::string show(bool b) { return b ? "true" : "false"; }
std::string show(const std::string& s) { return s; }
std::string show(DateValue d) {
    const DateParts p = dateParts(d);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                  p.second);
    return buffer;
}

// The result as text, or "#" and the number of the run-time error raised.
template <class Call>
std::string outcome(Call&& call) {
    // Only RuntimeError is caught. Any other exception escapes and fails the test.
    try {
        return show(call());
    } catch (const RuntimeError& e) {
        return "#" + std::to_string(e.number());
    }
}

struct Case {
    Variant value;
    std::array<std::string, 3> expected;  // day first, month first, other separators
};

template <class Convert>
void runTable(const std::vector<Case>& cases, Convert convert) {
    const auto locales = tableLocales();
    for (const Case& c : cases) {
        for (std::size_t l = 0; l < locales.size(); ++l) {
            // The streamed text names the value, shown through toText in the default locale, and
            // the locale, so a failure points at its row and column.
            EXPECT_EQ(outcome([&] { return convert(c.value, locales[l]); }), c.expected[l])
                << "value " << outcome([&] { return toText(c.value); }) << ", " << LocaleNames[l];
        }
    }
}

// Doubles keep up to 15 significant digits, so 0.1 + 0.2 becomes "0.3" and 1/3 becomes fifteen
// threes. 1e15 needs 16 digits and switches to E notation with a signed two-digit exponent, while
// 123456789012345 still fits. Serial 0 shows only "00:00". The third locale writes "," before
// decimals and "." between date parts.
TEST(Convert, ToText) {
    runTable(
        {
            {Variant{}, {"", "", ""}},
            {true, {"True", "True", "True"}},
            {false, {"False", "False", "False"}},
            {1044, {"1044", "1044", "1044"}},
            {std::int64_t{-5}, {"-5", "-5", "-5"}},
            {1234.5, {"1234.5", "1234.5", "1234,5"}},
            {0.1 + 0.2, {"0.3", "0.3", "0,3"}},
            {1.0 / 3, {"0.333333333333333", "0.333333333333333", "0,333333333333333"}},
            {123456789012345.0, {"123456789012345", "123456789012345", "123456789012345"}},
            {1e15, {"1E+15", "1E+15", "1E+15"}},
            {0.0001, {"0.0001", "0.0001", "0,0001"}},
            {-2.5e-7, {"-2.5E-07", "-2.5E-07", "-2,5E-07"}},
            {NewYearsEve, {"31/12/2001", "12/31/2001", "31.12.2001"}},
            {ChristmasAfternoon, {"25/12/2002 14:30", "12/25/2002 14:30", "25.12.2002 14:30"}},
            {timeSerial(14, 30, 0), {"14:30", "14:30", "14:30"}},
            {DateValue{0}, {"00:00", "00:00", "00:00"}},
            {"abc", {"abc", "abc", "abc"}},
            {Null, {"#94", "#94", "#94"}},
        },
        [](const Variant& v, const Locale& l) { return toText(v, l); });
}

// In the third locale "." groups thousands and is dropped, so "1234.5" reads as 12345 and
// "1,234.5" fails. "D" acts as an exponent like "E", and "&H" reads hexadecimal, where "&HFFFF"
// wraps to -1. Empty or blank text fails, true reads as -1 and a date reads as its serial.
TEST(Convert, ToDoubleAndIsNumeric) {
    const std::vector<Case> cases = {
        {"1234.5", {"1234.5", "1234.5", "12345"}},
        {"1,234.5", {"1234.5", "1234.5", "#13"}},
        {"1.234,5", {"#13", "#13", "1234.5"}},
        {"  -3.5 ", {"-3.5", "-3.5", "-35"}},
        {"+7", {"7", "7", "7"}},
        {".5", {"0.5", "0.5", "#13"}},
        {",5", {"#13", "#13", "0.5"}},
        {"1e3", {"1000", "1000", "1000"}},
        {"2.5D2", {"250", "250", "2500"}},
        {"&H1F", {"31", "31", "31"}},
        {"&HFFFF", {"-1", "-1", "-1"}},
        {"", {"#13", "#13", "#13"}},
        {" ", {"#13", "#13", "#13"}},
        {"abc", {"#13", "#13", "#13"}},
        {"12abc", {"#13", "#13", "#13"}},
        {".", {"#13", "#13", "#13"}},
        {"1e", {"#13", "#13", "#13"}},
        {"&H", {"#13", "#13", "#13"}},
        {"&", {"#13", "#13", "#13"}},
        {"True", {"#13", "#13", "#13"}},
        {"1e400", {"#6", "#6", "#6"}},
        {Variant{}, {"0", "0", "0"}},
        {true, {"-1", "-1", "-1"}},
        {std::int64_t{5}, {"5", "5", "5"}},
        {NewYearsEve, {"37256", "37256", "37256"}},
        {Null, {"#94", "#94", "#94"}},
    };
    runTable(cases, [](const Variant& v, const Locale& l) { return toDouble(v, l); });

    // Numeric exactly when the conversion succeeds; a date is not numeric.
    const auto locales = tableLocales();
    for (const Case& c : cases) {
        for (std::size_t l = 0; l < locales.size(); ++l) {
            // The first character of the expected text tells success from failure, since no
            // successful result here starts with "#".
            const bool converts = c.expected[l][0] != '#';
            const bool isDateValue = c.value.kind() == VariantKind::Date;
            EXPECT_EQ(isNumeric(c.value, locales[l]), converts && !isDateValue)
                << c.expected[l] << ", " << LocaleNames[l];
        }
    }
}

// Halves go to the even neighbour, so 2.5 gives 2 and -2.5 gives -2. The range is that of a 32-bit
// integer: -2147483648.5 rounds to the even -2147483648 and fits, while 2147483647.5 rounds to
// 2147483648 and raises. "3,5" reads as 35 where "," groups digits, and as 3.5, rounding to 4,
// where it is the decimal sign.
TEST(Convert, ToLongRoundsHalfToEven) {
    runTable(
        {
            {"2.5", {"2", "2", "25"}},
            {"3,5", {"35", "35", "4"}},
            {-2.5, {"-2", "-2", "-2"}},
            {2.6, {"3", "3", "3"}},
            {2147483647.0, {"2147483647", "2147483647", "2147483647"}},
            {-2147483648.5, {"-2147483648", "-2147483648", "-2147483648"}},
            {2147483647.5, {"#6", "#6", "#6"}},
            {std::int64_t{5000000000}, {"#6", "#6", "#6"}},
            {std::numeric_limits<double>::quiet_NaN(), {"#6", "#6", "#6"}},
            {true, {"-1", "-1", "-1"}},
            {"x", {"#13", "#13", "#13"}},
            {Null, {"#94", "#94", "#94"}},
        },
        [](const Variant& v, const Locale& l) { return toLong(v, l); });
}

// Text is read either as "True" or "False" with blanks trimmed, or as a number where any value
// other than zero is true, so "0.5" is true.
TEST(Convert, ToBoolean) {
    runTable(
        {
            {"True", {"true", "true", "true"}},
            {" false ", {"false", "false", "false"}},
            {"-1", {"true", "true", "true"}},
            {"0", {"false", "false", "false"}},
            {"0.5", {"true", "true", "true"}},
            {0.0, {"false", "false", "false"}},
            {std::int64_t{7}, {"true", "true", "true"}},
            {Variant{}, {"false", "false", "false"}},
            {"yes", {"#13", "#13", "#13"}},
            {Null, {"#94", "#94", "#94"}},
        },
        [](const Variant& v, const Locale& l) { return toBoolean(v, l); });
}

// Day-first and month-first locales differ only on ambiguous text: "05/06/2002" gives 5 June or 6
// May. "12/31/2001" and "13/12/2002" are read the only way they can be. Two-digit years from 30 up
// fall in the 1900s, and those up to 29 in the 2000s. Text with only a time lands on serial 0,
// 1899-12-30. Impossible days, months or hours, AM/PM with no time or after hour 13, doubled or
// extra separators, a stray byte and digits alone all fail.
TEST(Convert, ToDateAndIsDate) {
    const std::vector<Case> cases = {
        {"31/12/2001", {"2001-12-31 00:00:00", "2001-12-31 00:00:00", "2001-12-31 00:00:00"}},
        {"12/31/2001", {"2001-12-31 00:00:00", "2001-12-31 00:00:00", "2001-12-31 00:00:00"}},
        {"05/06/2002", {"2002-06-05 00:00:00", "2002-05-06 00:00:00", "2002-06-05 00:00:00"}},
        {"13/12/2002", {"2002-12-13 00:00:00", "2002-12-13 00:00:00", "2002-12-13 00:00:00"}},
        {"25.12.2002", {"2002-12-25 00:00:00", "2002-12-25 00:00:00", "2002-12-25 00:00:00"}},
        {"25-12-02", {"2002-12-25 00:00:00", "2002-12-25 00:00:00", "2002-12-25 00:00:00"}},
        {"1/1/30", {"1930-01-01 00:00:00", "1930-01-01 00:00:00", "1930-01-01 00:00:00"}},
        {"1/1/29", {"2029-01-01 00:00:00", "2029-01-01 00:00:00", "2029-01-01 00:00:00"}},
        {"2002/12/05", {"2002-12-05 00:00:00", "2002-12-05 00:00:00", "2002-12-05 00:00:00"}},
        {"25/12/2002 14:30", {"2002-12-25 14:30:00", "2002-12-25 14:30:00", "2002-12-25 14:30:00"}},
        {" 12/11/2002  2:30:15 PM ", {"2002-11-12 14:30:15", "2002-12-11 14:30:15", "2002-11-12 14:30:15"}},
        {"14:30", {"1899-12-30 14:30:00", "1899-12-30 14:30:00", "1899-12-30 14:30:00"}},
        {"2:30 pm", {"1899-12-30 14:30:00", "1899-12-30 14:30:00", "1899-12-30 14:30:00"}},
        {"12:15 AM", {"1899-12-30 00:15:00", "1899-12-30 00:15:00", "1899-12-30 00:15:00"}},
        {"9 PM", {"1899-12-30 21:00:00", "1899-12-30 21:00:00", "1899-12-30 21:00:00"}},
        {"25 December 2002", {"2002-12-25 00:00:00", "2002-12-25 00:00:00", "2002-12-25 00:00:00"}},
        {"Dec 25, 2002 14:30", {"2002-12-25 14:30:00", "2002-12-25 14:30:00", "2002-12-25 14:30:00"}},
        {"Wednesday, December 25, 2002", {"2002-12-25 00:00:00", "2002-12-25 00:00:00", "2002-12-25 00:00:00"}},
        {"25-dec-02", {"2002-12-25 00:00:00", "2002-12-25 00:00:00", "2002-12-25 00:00:00"}},
        {"December 2002", {"2002-12-01 00:00:00", "2002-12-01 00:00:00", "2002-12-01 00:00:00"}},
        {"01/01/4501", {"4501-01-01 00:00:00", "4501-01-01 00:00:00", "4501-01-01 00:00:00"}},
        {"29/02/2000", {"2000-02-29 00:00:00", "2000-02-29 00:00:00", "2000-02-29 00:00:00"}},
        {"29/02/2002", {"#13", "#13", "#13"}},
        {"13/13/2002", {"#13", "#13", "#13"}},
        {"32/12/2002", {"#13", "#13", "#13"}},
        {"25/12", {"#13", "#13", "#13"}},
        {"25/12/", {"#13", "#13", "#13"}},
        {"25//12/2002", {"#13", "#13", "#13"}},
        {"1/2/3/4", {"#13", "#13", "#13"}},
        {"24:00", {"#13", "#13", "#13"}},
        {"13:30 PM", {"#13", "#13", "#13"}},
        {"25/12/2002 PM", {"#13", "#13", "#13"}},
        {"Smarch 5, 2002", {"#13", "#13", "#13"}},
        {"37615", {"#13", "#13", "#13"}},
        {"", {"#13", "#13", "#13"}},
        {"abc", {"#13", "#13", "#13"}},
        {"25\xFF/12/2002", {"#13", "#13", "#13"}},
        {37256.5, {"2001-12-31 12:00:00", "2001-12-31 12:00:00", "2001-12-31 12:00:00"}},
        {Variant{}, {"1899-12-30 00:00:00", "1899-12-30 00:00:00", "1899-12-30 00:00:00"}},
        {ChristmasAfternoon, {"2002-12-25 14:30:00", "2002-12-25 14:30:00", "2002-12-25 14:30:00"}},
        {1e10, {"#6", "#6", "#6"}},
        {Null, {"#94", "#94", "#94"}},
    };
    runTable(cases, [](const Variant& v, const Locale& l) { return toDate(v, l); });

    // IsDate holds for dates and for text that converts, never for numbers.
    const auto locales = tableLocales();
    // A number such as 37256.5 converts with toDate, but isDate is false for it because only text
    // and dates can pass.
    for (const Case& c : cases) {
        for (std::size_t l = 0; l < locales.size(); ++l) {
            const bool textOrDate = c.value.kind() == VariantKind::String || c.value.kind() == VariantKind::Date;
            EXPECT_EQ(isDate(c.value, locales[l]), textOrDate && c.expected[l][0] != '#')
                << outcome([&] { return toText(c.value); }) << ", " << LocaleNames[l];
        }
    }
}

TEST(Convert, DatesReadWithDotsForDatesAndTimes) {
    // This locale uses "." between date parts and between time parts, "," before decimals and a
    // no-break space for grouping. Text with ":" in its time is still read, and toText writes
    // seconds as this locale's time pattern gives them.
    const Locale finnish{"d.M.yyyy", "H.mm.ss", ".", ".", ",", "\u00A0"};
    EXPECT_EQ(show(toDate("25.12.2002 14.30", finnish)), "2002-12-25 14:30:00");
    EXPECT_EQ(show(toDate("25.12.2002 14:30:05", finnish)), "2002-12-25 14:30:05");
    EXPECT_EQ(toText(ChristmasAfternoon, finnish), "25.12.2002 14.30.00");
    EXPECT_EQ(toText(-1234.5, finnish), "-1234,5");
    EXPECT_EQ(toDouble("1\u00A0234,5", finnish), 1234.5);
}

// str writes a blank before a number that isn't negative, always uses "." and drops a lone leading
// zero, so 0.5 gives " .5". Numeric text is read as a number and an empty Variant as 0, while Null
// and other text raise.
TEST(Convert, StrGivesALeadingBlankAndAPoint) {
    ScopedLocale other(runtime::testing::otherSeparators());
    const std::vector<std::pair<Variant, std::string>> cases = {
        {5, " 5"},
        {-3.5, "-3.5"},
        {0.5, " .5"},
        {-0.5, "-.5"},
        {0.0, " 0"},
        {std::int64_t{1044}, " 1044"},
        {1e20, " 1E+20"},
        {1234.5, " 1234.5"},
        {"12", " 12"},
        {Variant{}, " 0"},
        {true, "True"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(str(value), expected) << expected;
    EXPECT_EQ(errorOf([] { str(Null); }), err::InvalidUseOfNull);
    EXPECT_EQ(errorOf([] { str("x"); }), err::TypeMismatch);
}

// val reads only as far as a number goes and gives 0 if none starts the text. Blanks, tabs and
// newlines are skipped even between digits, but a carriage return ends it. "," ends the number,
// and so does a second ".". Four hex digits wrap to 16 bits and eight to 32, so "&HFFFF" and
// "&HFFFFFFFF" are -1 while "&H10000" is 65536. "&O" reads octal. A number too large raises, one
// too small gives 0.
TEST(Convert, ValReadsTheLeadingNumber) {
    ScopedLocale other(runtime::testing::otherSeparators());  // Val knows only "."
    const std::vector<std::pair<std::string, double>> cases = {
        {"12abc", 12},     {" 1 2 3", 123},    {"abc", 0},        {"-.5x", -0.5},   {"1.5e2", 150},
        {"1.5D2", 150},    {"2e-1", 0.2},      {"1e", 1},         {"12.34.56", 12.34}, {"1,000", 1},
        {"\t\n 42", 42},   {"- 5", -5},        {"--5", 0},        {"\r5", 0},       {"", 0},
        {"&H1F", 31},      {"&hff", 255},      {"&HFFFF", -1},    {"&H10000", 65536}, {"&HFFFFFFFF", -1},
        {"&O17", 15},      {"&H", 0},          {"&HG1", 0},       {"1234567890123", 1234567890123},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(val(text), expected) << text;
    EXPECT_EQ(errorOf([] { val("1e400"); }), err::Overflow);
    EXPECT_EQ(errorOf([] { val("&H100000000"); }), err::Overflow);
    EXPECT_EQ(val("1e-400"), 0);
}

}  // namespace
