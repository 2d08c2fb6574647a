#pragma once
// The original platform's conversions of a variant (CStr, CDbl, CLng, CBool, CDate, IsNumeric,
// IsDate, Str, Val). Where the user's settings matter they come from the locale passed last.
// Null raises 94 wherever a value is needed; a text that is no number or no date raises 13.

#include "platform/runtime/locale.h"
#include "platform/runtime/variant.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace runtime {

// Empty gives "", True/False, numbers with up to 15 significant digits and the locale's
// decimal separator (E notation from 1E+15 and below 1E-04), dates in the general form.
std::string toText(const Variant& value, const Locale& locale = currentLocale());
// As toText, with Null giving "": a field or property that holds no value reads as no text.
std::string textOrEmpty(const Variant& value, const Locale& locale = currentLocale());

// Text with the locale's decimal and thousands separators and blanks around it; Empty is 0,
// True is -1, a date its serial. Raises 6 beyond the range of a double.
double toDouble(const Variant& value, const Locale& locale = currentLocale());

// Rounded half to even ("2.5" is 2); outside the range of the original 32-bit Long raises 6.
std::int64_t toLong(const Variant& value, const Locale& locale = currentLocale());

// Numbers are True when not 0; text is "True", "False" (any case) or a number.
bool toBoolean(const Variant& value, const Locale& locale = currentLocale());

// Text in the user's day and month order (from the locale's short date pattern): a date, a date
// and time, or a time alone; "/", "-", "." or the locale's separator between the parts; a year
// first ("2002/12/25"); English month names; two-digit years 00-29 are 20xx, 30-99 19xx. A day
// and month that cannot be valid in that order are swapped. A number is taken as a serial
// (outside the range of dates raises 6).
DateValue toDate(const Variant& value, const Locale& locale = currentLocale());

// Whether toDouble / toDate would succeed (Empty is numeric; Null is neither).
bool isNumeric(const Variant& value, const Locale& locale = currentLocale());
bool isDate(const Variant& value, const Locale& locale = currentLocale());

// A number as text with a leading blank when not negative and always "." as decimal point,
// without the zero before it: Str(5) = " 5", Str(-3.5) = "-3.5", Str(0.5) = " .5".
// Text is read as a number first; a date gives its general form.
std::string str(const Variant& value);

// The leading number of a text: blanks, tabs and line feeds anywhere are passed over, it stops at
// the first character that cannot go on; "." only, exponent E or D, &H hex and &O octal.
// "12abc" is 12, " 1 2 3" is 123, "abc" is 0. Raises 6 beyond the range of a double.
double val(std::string_view text);

// The short date pattern, a blank and the long time pattern; the date alone when the time is
// midnight; the time alone on day 0 (30 December 1899).
std::string generalDate(DateValue date, const Locale& locale = currentLocale());

}  // namespace runtime
