/*
 * Converts between OLE date serials and calendar fields. Calendar days are counted from 1 January
 * 1970 by daysFromCivil and civilFromDays, then shifted by OleEpoch so that 30 December 1899 is
 * day 0. split breaks a serial into a day and a seconds-of-day count rounded to the nearest
 * second, and fromDaySeconds builds a serial back from them, carrying whole days out of the
 * seconds and checking the 100 to 9999 range. Every accessor goes through split, so an invalid
 * serial raises overflow before any field is read.
 */
#include "platform/runtime/datetime.h"

#include "platform/runtime/error.h"

#include <cmath>
#include <cstdint>

namespace runtime {

namespace {

constexpr std::int64_t SecondsPerDay = 86400;

// Rounds toward negative infinity: floorDiv(-1, 12) is -1 and floorMod(-1, 12) is 11, where plain
// / and % give 0 and -1.
constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
constexpr std::int64_t floorMod(std::int64_t a, std::int64_t b) { return a - floorDiv(a, b) * b; }

// Days from 1 January 1970 in the proleptic Gregorian calendar.
constexpr std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    // Counts years from March, so that 29 February is the last day of its counting year; January
    // and February belong to the year before.
    y -= m <= 2;
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 Gregorian years; subtracting 719468 makes 1 January 1970
    // day 0, since that date yields era 4 (584388 days) plus doe 135080.
    return era * 146097 + doe - 719468;
}

struct Civil {
    std::int64_t year;
    int month, day;
};

Civil civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Months 1 and 2 closed the counting year that began the March before, so their calendar year
    // is one higher.
    return {era * 400 + yoe + (m <= 2), m, d};
}

constexpr std::int64_t OleEpoch = daysFromCivil(1899, 12, 30);

constexpr std::int64_t dayNumber(std::int64_t year, int month, int day) {
    return daysFromCivil(year, month, day) - OleEpoch;
}

constexpr std::int64_t FirstDay = dayNumber(100, 1, 1);
constexpr std::int64_t LastDay = dayNumber(9999, 12, 31);

struct Split {
    std::int64_t day;
    int seconds;
};

Split split(DateValue date) {
    if (!isValidDateSerial(date.serial)) raise(err::Overflow);
    const double whole = std::trunc(date.serial);
    std::int64_t day = static_cast<std::int64_t>(whole);
    std::int64_t seconds = std::llround(std::fabs(date.serial - whole) * SecondsPerDay);
    if (seconds == SecondsPerDay) {
        ++day;
        seconds = 0;
    }
    return {day, static_cast<int>(seconds)};
}

// The seconds may be negative or longer than a day. With day 0 and 90000 seconds, one day carries
// over, giving day 1 and 3600 seconds (31 December 01:00). A result outside the range raises 5.
DateValue fromDaySeconds(std::int64_t day, std::int64_t seconds) {
    day += floorDiv(seconds, SecondsPerDay);
    seconds = floorMod(seconds, SecondsPerDay);
    if (day < FirstDay || day > LastDay) raise(err::InvalidCall);
    const double fraction = static_cast<double>(seconds) / SecondsPerDay;
    // Below day 0 the fraction is subtracted, so that it still counts forward from midnight: day
    // -1 at 06:00 is -1.25.
    return {day >= 0 ? static_cast<double>(day) + fraction : static_cast<double>(day) - fraction};
}

// The month rolls into the year: month 13 gives m0 12, one year later and January; month 0 gives
// one year earlier and December. The day is added as an offset, so day 0 of March 2024 is 29
// February 2024. The two-digit mapping comes first: (99, 13, 1) is 1 January 2000.
std::int64_t rolledDay(int year, int month, int day) {
    std::int64_t y = year;
    if (y >= 0 && y <= 29) y += 2000;
    else if (y >= 30 && y <= 99) y += 1900;
    const std::int64_t m0 = std::int64_t{month} - 1;
    y += floorDiv(m0, 12);
    if (y < 0 || y > 100000) raise(err::InvalidCall);
    return dayNumber(y, static_cast<int>(floorMod(m0, 12)) + 1, 1) + (std::int64_t{day} - 1);
}

// Widened to 64 bits, so large or negative arguments cannot overflow int before fromDaySeconds
// checks the range.
std::int64_t secondsOf(int hour, int minute, int second) {
    return std::int64_t{hour} * 3600 + std::int64_t{minute} * 60 + second;
}

}  // namespace

// Both bounds exclude the whole neighbouring day. Negative serials truncate toward zero, so
// FirstDay - 0.5 still passes as noon on 1 January 100.
bool isValidDateSerial(double serial) {
    return std::isfinite(serial) && serial > static_cast<double>(FirstDay - 1) &&
           serial < static_cast<double>(LastDay + 1);
}

DateValue dateSerial(int year, int month, int day) { return fromDaySeconds(rolledDay(year, month, day), 0); }

DateValue timeSerial(int hour, int minute, int second) { return fromDaySeconds(0, secondsOf(hour, minute, second)); }

DateValue makeDateTime(int year, int month, int day, int hour, int minute, int second) {
    return fromDaySeconds(rolledDay(year, month, day), secondsOf(hour, minute, second));
}

DateValue makeDateTime(DateValue date, DateValue time) { return fromDaySeconds(split(date).day, split(time).seconds); }

DateParts dateParts(DateValue date) {
    const Split s = split(date);
    const Civil c = civilFromDays(s.day + OleEpoch);
    return {static_cast<int>(c.year), c.month, c.day, s.seconds / 3600, s.seconds / 60 % 60, s.seconds % 60};
}

int year(DateValue date) { return dateParts(date).year; }
int month(DateValue date) { return dateParts(date).month; }
int day(DateValue date) { return dateParts(date).day; }
int hour(DateValue date) { return dateParts(date).hour; }
int minute(DateValue date) { return dateParts(date).minute; }
int second(DateValue date) { return dateParts(date).second; }

// Day 0 gives (0 + 6) mod 7 + 1 = 7, Saturday with Sunday as 1. floorMod keeps negative days in
// the 1 to 7 range.
int weekday(DateValue date) {
    // Day 0, 30 December 1899, was a Saturday.
    return static_cast<int>(floorMod(split(date).day + 6, 7)) + 1;
}

int dayOfYear(DateValue date) {
    const std::int64_t d = split(date).day;
    return static_cast<int>(d - dayNumber(civilFromDays(d + OleEpoch).year, 1, 1)) + 1;
}

DateValue datePart(DateValue date) { return {static_cast<double>(split(date).day)}; }

DateValue timePart(DateValue date) { return fromDaySeconds(0, split(date).seconds); }

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Returns 0 for a month outside 1 to 12.
int daysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

}  // namespace runtime
