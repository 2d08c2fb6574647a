/*
 * Tests date serials, doubles whose whole part counts days from 1899-12-30 and whose fraction is
 * the time of day. One table splits serials and checks every accessor, and datePart and timePart,
 * against the same expected parts. Another checks that dateSerial, timeSerial and makeDateTime
 * roll surplus or negative parts into the next unit. The last checks which calls outside the range
 * raise.
 */
#include "platform/runtime/datetime.h"
#include "testkit/error_of.h"

#include "platform/runtime/error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace runtime;

using testkit::errorOf;

// One second as a fraction of a day, so 52200 * Second is 14:30.
constexpr double Second = 1.0 / 86400;

TEST(DateTime, SerialSplitsIntoParts) {
    struct Case {
        double serial;
        DateParts parts;
        int weekday;
    };
    // Weekday counts Sunday as 1, so Monday 31 December 2001 gives 2. Below zero the fraction's
    // size is the time, so -1.25 is 29 December at 06:00. Serial 61 is 1 March 1900, so that year
    // has no 29 February. Rounding to 24:00 moves to the next calendar day on both sides of zero.
    // The range runs from 1 January 100 to 31 December 9999.
    const std::vector<Case> cases = {
        {37256, {2001, 12, 31, 0, 0, 0}, 2},
        {37615 + 52200 * Second, {2002, 12, 25, 14, 30, 0}, 4},
        {0, {1899, 12, 30, 0, 0, 0}, 7},
        {0.5, {1899, 12, 30, 12, 0, 0}, 7},
        {-0.5, {1899, 12, 30, 12, 0, 0}, 7},   // the fraction is the time, also below zero
        {-1.25, {1899, 12, 29, 6, 0, 0}, 6},
        {61, {1900, 3, 1, 0, 0, 0}, 5},
        {36585, {2000, 2, 29, 0, 0, 0}, 3},
        {37256 + 1.4 * Second, {2001, 12, 31, 0, 0, 1}, 2},
        {37256 + 86399.6 * Second, {2002, 1, 1, 0, 0, 0}, 3},  // rounded to the second
        {-2 - 86399.6 * Second, {1899, 12, 29, 0, 0, 0}, 6},
        {-657434, {100, 1, 1, 0, 0, 0}, 6},
        {2958465 + 86399 * Second, {9999, 12, 31, 23, 59, 59}, 6},
    };
    for (const Case& c : cases) {
        const DateValue d{c.serial};
        EXPECT_EQ(dateParts(d), c.parts) << c.serial;
        EXPECT_EQ(year(d), c.parts.year) << c.serial;
        EXPECT_EQ(month(d), c.parts.month) << c.serial;
        EXPECT_EQ(day(d), c.parts.day) << c.serial;
        EXPECT_EQ(hour(d), c.parts.hour) << c.serial;
        EXPECT_EQ(minute(d), c.parts.minute) << c.serial;
        EXPECT_EQ(second(d), c.parts.second) << c.serial;
        EXPECT_EQ(weekday(d), c.weekday) << c.serial;
        EXPECT_EQ(dateParts(datePart(d)), (DateParts{c.parts.year, c.parts.month, c.parts.day, 0, 0, 0})) << c.serial;
        EXPECT_EQ(dateParts(timePart(d)), (DateParts{1899, 12, 30, c.parts.hour, c.parts.minute, c.parts.second}))
            << c.serial;
    }
    EXPECT_EQ(dayOfYear(DateValue{37256}), 365);
    EXPECT_EQ(dayOfYear(DateValue{36585 + 0.5}), 60);
}

TEST(DateTime, BuildersRollOverLikeTheOriginal) {
    struct Case {
        DateValue built;
        double serial;
    };
    const std::vector<Case> cases = {
        {dateSerial(2001, 12, 31), 37256},
        {dateSerial(2001, 12, 32), 37257},
        {dateSerial(2002, 13, 1), 37622},        // 1 January 2003
        {dateSerial(2002, 0, 25), 37250},        // 25 December 2001
        {dateSerial(2000, 3, 0), 36585},         // 29 February 2000
        {dateSerial(2002, -1, 1), 37196},        // 1 November 2001
        {dateSerial(2, 12, 25), 37615},          // two-digit years
        {dateSerial(99, 12, 31), 36525},
        {dateSerial(30, 1, 1), 10959},
        {dateSerial(1899, 12, 29), -1},
        {timeSerial(14, 30, 0), 52200 * Second},
        {timeSerial(0, 90, 30), 5430 * Second},
        {timeSerial(25, 0, 0), 1 + 3600 * Second},
        {timeSerial(-1, 0, 0), -1 - 82800 * Second},  // 29 December 1899 23:00
        {makeDateTime(2002, 12, 25, 14, 30), 37615 + 52200 * Second},
        {makeDateTime(2001, 12, 31, 24, 0, 1), 37257 + Second},
        {makeDateTime(1899, 12, 28, 6), -2.25},
        {makeDateTime(DateValue{-2.75}, DateValue{37256 + 0.25}), -2.25},
        {makeDateTime(DateValue{37615.9}, DateValue{-0.6}), 37615.6},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_NEAR(cases[i].built.serial, cases[i].serial, 1e-9) << "case " << i;
    }
}

// Building raises InvalidCall when a result leaves the range or the arithmetic on its parts would
// overflow. Reading parts from a serial out of range, NaN or infinity raises Overflow.
TEST(DateTime, OutOfRangeRaises) {
    EXPECT_EQ(errorOf([] { dateSerial(10000, 1, 1); }), err::InvalidCall);
    EXPECT_EQ(errorOf([] { dateSerial(2002, 1, -1000000); }), err::InvalidCall);
    EXPECT_EQ(errorOf([] { timeSerial(2000000000, 0, 0); }), err::InvalidCall);
    EXPECT_EQ(errorOf([] { dateSerial(2002, 2147483647, 2147483647); }), err::InvalidCall);
    EXPECT_EQ(errorOf([] { year(DateValue{3e6}); }), err::Overflow);
    EXPECT_EQ(errorOf([] { weekday(DateValue{-700000}); }), err::Overflow);
    EXPECT_EQ(errorOf([] { day(DateValue{std::numeric_limits<double>::quiet_NaN()}); }), err::Overflow);
    EXPECT_EQ(errorOf([] { datePart(DateValue{std::numeric_limits<double>::infinity()}); }), err::Overflow);
}

}  // namespace
