/*
 * Table tests of format: each Case holds a value, a pattern and the expected text under each of
 * the three tableLocales, and runTable checks every pair. The patterns cover the platform's date
 * letters, the Windows letters found in user settings, the locale's own date and time forms,
 * number patterns with grouping, scaling and sections, and how values of other kinds meet a
 * pattern. The third column shows "/" in dates and "," and "." in numbers taking that locale's
 * separators.
 */
#include "platform/runtime/format.h"

#include "platform/runtime/datetime.h"
#include "platform/runtime/tests/test_locales.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using namespace runtime;
using runtime::testing::errorOf;
using runtime::testing::LocaleNames;
using runtime::testing::tableLocales;

const DateValue NewYearsEve = dateSerial(2001, 12, 31);
const DateValue ChristmasAfternoon = makeDateTime(2002, 12, 25, 14, 30);

struct Case {
    Variant value;
    std::string pattern;
    std::array<std::string, 3> expected;  // day first, month first, other separators
};

void runTable(const std::vector<Case>& cases) {
    const auto locales = tableLocales();
    for (const Case& c : cases) {
        for (std::size_t l = 0; l < locales.size(); ++l) {
            EXPECT_EQ(format(c.value, c.pattern, locales[l]), c.expected[l])
                << "pattern \"" << c.pattern << "\", " << LocaleNames[l];
        }
    }
}

TEST(Format, DatePatterns) {
    // "mm" gives minutes only after an hour and the month otherwise. "n" also gives minutes.
    // "AM/PM", "am/pm", "A/P" and "a/p" switch to a 12-hour clock and keep their own case, so
    // midnight gives "12 a". "q ww w y" gives quarter 4, week 52, weekday 4 and day 359. Quoted
    // text and "\\" escapes are copied, so "\\/" stays a slash. In Windows letters, "tt" also
    // makes "HH" 12-hour and '' writes an apostrophe.
    runTable({
        {NewYearsEve, "yymmdd", {"011231", "011231", "011231"}},
        {NewYearsEve, "dd/mm/yyyy", {"31/12/2001", "31/12/2001", "31.12.2001"}},
        {ChristmasAfternoon, "HH:MM", {"14:30", "14:30", "14:30"}},
        {ChristmasAfternoon, "yyyy/mm/dd", {"2002/12/25", "2002/12/25", "2002.12.25"}},
        {ChristmasAfternoon, "dd/mm/yyyy~HH:MM", {"25/12/2002~14:30", "25/12/2002~14:30", "25.12.2002~14:30"}},
        {ChristmasAfternoon, "dddd, mmmm d, yyyy", {"Wednesday, December 25, 2002", "Wednesday, December 25, 2002",
                                                    "Wednesday, December 25, 2002"}},
        {ChristmasAfternoon, "ddd d-mmm-yy", {"Wed 25-Dec-02", "Wed 25-Dec-02", "Wed 25-Dec-02"}},
        {dateSerial(2002, 3, 5), "d/m/yy", {"5/3/02", "5/3/02", "5.3.02"}},
        {ChristmasAfternoon, "mm", {"12", "12", "12"}},
        {ChristmasAfternoon, "h mm", {"14 30", "14 30", "14 30"}},
        {ChristmasAfternoon, "hh \"h\" m \"min\"", {"14 h 30 min", "14 h 30 min", "14 h 30 min"}},
        {makeDateTime(2002, 12, 25, 14, 5, 9), "h:n:s", {"14:5:9", "14:5:9", "14:5:9"}},
        {ChristmasAfternoon, "h:mm AM/PM", {"2:30 PM", "2:30 PM", "2:30 PM"}},
        {ChristmasAfternoon, "hh:nn:ss am/pm", {"02:30:00 pm", "02:30:00 pm", "02:30:00 pm"}},
        {ChristmasAfternoon, "h A/P", {"2 P", "2 P", "2 P"}},
        {NewYearsEve, "h a/p", {"12 a", "12 a", "12 a"}},
        {ChristmasAfternoon, "q ww w y", {"4 52 4 359", "4 52 4 359", "4 52 4 359"}},
        {ChristmasAfternoon, "\"Date: \"dd\\/mm", {"Date: 25/12", "Date: 25/12", "Date: 25/12"}},
        // The Windows letters a user's settings come in.
        {ChristmasAfternoon, "M/d/yyyy h:mm:ss tt", {"12/25/2002 2:30:00 PM", "12/25/2002 2:30:00 PM",
                                                     "12.25.2002 2:30:00 PM"}},
        {ChristmasAfternoon, "HH:mm tt", {"02:30 PM", "02:30 PM", "02:30 PM"}},
        {ChristmasAfternoon, "yyyy-MM-dd'T'HH:mm", {"2002-12-25T14:30", "2002-12-25T14:30", "2002-12-25T14:30"}},
        {ChristmasAfternoon, "d 'de' MMMM 'o''clock'", {"25 de December o'clock", "25 de December o'clock",
                                                         "25 de December o'clock"}},
        // The locale's own forms.
        {ChristmasAfternoon, "ddddd", {"25/12/2002", "12/25/2002", "25.12.2002"}},
        {ChristmasAfternoon, "ttttt", {"14:30", "14:30", "14:30"}},
        {ChristmasAfternoon, "c", {"25/12/2002 14:30", "12/25/2002 14:30", "25.12.2002 14:30"}},
    });
}

TEST(Format, UserPatterns) {
    const auto locales = tableLocales();
    const std::array<std::string, 3> shortDates = {"25/12/2002", "12/25/2002", "25.12.2002"};
    for (std::size_t l = 0; l < locales.size(); ++l) {
        // Each locale's own shortDate and longTime patterns give its usual form. With "h:mm:ss tt"
        // as the time pattern, "c" joins the date and a 12-hour time.
        EXPECT_EQ(format(ChristmasAfternoon, locales[l].shortDate, locales[l]), shortDates[l]) << LocaleNames[l];
        EXPECT_EQ(format(ChristmasAfternoon, locales[l].longTime, locales[l]), "14:30") << LocaleNames[l];
    }
    Locale us = runtime::testing::monthFirst();
    us.shortDate = "M/d/yyyy";
    us.longTime = "h:mm:ss tt";
    EXPECT_EQ(format(ChristmasAfternoon, "c", us), "12/25/2002 2:30:00 PM");

    // A locale whose pattern names the locale's own form cannot loop.
    Locale odd = runtime::testing::dayFirst();
    odd.shortDate = "ddddd";
    // NewYearsEve is at midnight, so "c" writes only the date.
    EXPECT_EQ(format(NewYearsEve, "c", odd), "31/12/2001");
}

TEST(Format, NumberPatterns) {
    runTable({
        {1234.5, "##,###.00", {"1,234.50", "1,234.50", "1.234,50"}},
        {1234, "##,###.00", {"1,234.00", "1,234.00", "1.234,00"}},
        {12.5, "##,###.00", {"12.50", "12.50", "12,50"}},
        {0.5, "##,###.00", {".50", ".50", ",50"}},
        {0, "##,###.00", {".00", ".00", ",00"}},
        {1234567.891, "##,###.00", {"1,234,567.89", "1,234,567.89", "1.234.567,89"}},
        {0, "#,#0.00", {"0.00", "0.00", "0,00"}},
        {-1234.567, "#,#0.00", {"-1,234.57", "-1,234.57", "-1.234,57"}},
        {12.345, "##.00", {"12.35", "12.35", "12,35"}},
        {1500.0 / 1024, "##.00", {"1.46", "1.46", "1,46"}},
        {123456.0, "##.00", {"123456.00", "123456.00", "123456,00"}},
        {2.5, "0", {"3", "3", "3"}},
        {-2.5, "0", {"-3", "-3", "-3"}},
        {-0.001, "0.00", {"0.00", "0.00", "0,00"}},
        {0.999, "0.00", {"1.00", "1.00", "1,00"}},
        {7, "000", {"007", "007", "007"}},
        {5, "#.##", {"5.", "5.", "5,"}},
        {1.5, "0.0#", {"1.5", "1.5", "1,5"}},
        {0.25, "0%", {"25%", "25%", "25%"}},
        {1234567, "#,##0,", {"1,235", "1,235", "1.235"}},
        {-5, "0;(0)", {"(5)", "(5)", "(5)"}},
        {0, "0;(0);\"zero\"", {"zero", "zero", "zero"}},
        {3, "\"No. \"0", {"No. 3", "No. 3", "No. 3"}},
    });
}

// Text is first read as a number or a date in the locale, so "12,5" gives 125 or 12.5 by column.
// "37256" becomes a date for a date pattern. Text that reads as neither comes back as it is, and
// Null gives empty text. A serial past the date range is written as a plain number, and an empty
// pattern formats as toText does.
TEST(Format, ValuesMeetPatterns) {
    runTable({
        {"1234", "##,###.00", {"1,234.00", "1,234.00", "1.234,00"}},
        {"12,5", "0.00", {"125.00", "125.00", "12,50"}},
        {"25/12/2002", "yyyy/mm/dd", {"2002/12/25", "2002/12/25", "2002.12.25"}},
        {"37256", "dd/mm/yyyy", {"31/12/2001", "31/12/2001", "31.12.2001"}},
        {std::int64_t{37256}, "dd/mm/yyyy", {"31/12/2001", "31/12/2001", "31.12.2001"}},
        {NewYearsEve, "0.00", {"37256.00", "37256.00", "37256,00"}},
        {true, "0", {"-1", "-1", "-1"}},
        {Variant{}, "#,#0.00", {"0.00", "0.00", "0,00"}},
        {Variant{}, "dd/mm/yyyy", {"30/12/1899", "30/12/1899", "30.12.1899"}},
        {Null, "##,###.00", {"", "", ""}},
        {Null, "dd/mm/yyyy", {"", "", ""}},
        {"abc", "##.00", {"abc", "abc", "abc"}},
        {"abc", "dd/mm/yyyy", {"abc", "abc", "abc"}},
        {1e10, "dd/mm/yyyy", {"10000000000", "10000000000", "10000000000"}},
        {1234.5, "", {"1234.5", "1234.5", "1234,5"}},
        {NewYearsEve, "", {"31/12/2001", "12/31/2001", "31.12.2001"}},
    });
    EXPECT_EQ(errorOf([] { format(ObjectPtr(std::make_shared<Object>()), "0"); }), err::TypeMismatch);
}

}  // namespace
