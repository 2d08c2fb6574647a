#pragma once
// Numbers read from and written as text; the pieces that convert.h and format.h share.

#include "platform/runtime/locale.h"

#include <optional>
#include <string>
#include <string_view>

namespace runtime::detail {

// A whole text as a number: blanks around it, a sign, digits with the locale's thousands
// separators, the locale's decimal separator, an exponent (E or D), or &H hex / &O octal.
// None when the text is no number; raises 6 when it is too large.
std::optional<double> parseNumber(std::string_view text, const Locale& locale);

// The leading number of a text, skipping blanks, tabs and line feeds; 0 when there is none.
double leadingNumber(std::string_view text);

// Up to 15 significant digits, E notation from 1E+15 and below 1E-04 ("1E-05", "1.5E+20").
std::string numberText(double value, std::string_view decimalSeparator);

// A non-negative value rounded half away from zero to a number of decimals, as decimal digits:
// the integer digits without leading zeros (empty for zero) and exactly `decimals` fraction digits.
// The value is first taken to 15 significant digits, so 12.345 rounds to 12.35.
struct RoundedDigits {
    std::string integer;
    std::string fraction;
    bool isZero() const { return integer.empty() && fraction.find_first_not_of('0') == std::string::npos; }
};
RoundedDigits roundedDigits(double value, int decimals);

}  // namespace runtime::detail
