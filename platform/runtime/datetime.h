#pragma once
// OLE dates: whole days since 30 December 1899, the time of day as the fraction. Before that day
// the serial is negative and its fraction still counts forward from midnight (-1.25 is
// 29 December 1899 06:00), as OLE had it. A date splits into parts rounded to the nearest second,
// as the original platform did, so 23:59:59.6 is already the next day.
// Serials outside 1 January 100 to 31 December 9999 raise 6 (overflow).

#include "platform/runtime/variant.h"

namespace runtime {

// A serial from 1 January 100 up to the end of 31 December 9999.
bool isValidDateSerial(double serial);

// Month and day roll over as with the original DateSerial: month 13 is January of the next year,
// day 0 the last day of the month before. Years 0-29 are 2000-2029, 30-99 are 1930-1999.
DateValue dateSerial(int year, int month, int day);
// Rolls over into the days before and after 30 December 1899: timeSerial(25, 0, 0) is 31 Dec 01:00.
// Both raise 5 when the result is no valid date.
DateValue timeSerial(int hour, int minute, int second);
DateValue makeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
// The day of the one and the time of day of the other.
DateValue makeDateTime(DateValue date, DateValue time);

struct DateParts {
    int year, month, day, hour, minute, second;
    bool operator==(const DateParts&) const = default;
};
DateParts dateParts(DateValue date);

int year(DateValue date);
int month(DateValue date);
int day(DateValue date);
int hour(DateValue date);
int minute(DateValue date);
int second(DateValue date);
int weekday(DateValue date);     // Sunday = 1
int dayOfYear(DateValue date);   // 1 January = 1
DateValue datePart(DateValue date);  // the time dropped
DateValue timePart(DateValue date);  // the time of day on 30 December 1899

bool isLeapYear(int year);
int daysInMonth(int year, int month);

}  // namespace runtime
