/*
 * Converts between text and doubles. parseNumber reads a whole string under the locale's
 * separators, while leadingNumber reads only a prefix with a fixed '.'. Both collect sign,
 * integer, fraction and exponent into NumberParts, which compose turns into a double; &H and &O
 * texts go through radixValue instead. numberText and roundedDigits go the other way, both
 * starting from std::to_chars output, and roundedDigits then rounds the decimal digit string by
 * hand.
 */
#include "platform/runtime/number_text.h"

#include "platform/runtime/error.h"
#include "platform/runtime/text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace runtime::detail {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// An empty part never matches, so an empty locale separator is never found in the text.
bool startsAt(std::string_view text, std::size_t pos, std::string_view part) {
    return !part.empty() && text.substr(pos, part.size()) == part;
}

// Returns -1 for a character that is not a digit in the radix, such as '8' in octal or 'G' in hex.
int radixDigit(char c, int radix) {
    int v = -1;
    if (isDigit(c)) v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    return v < radix ? v : -1;
}

// Hex and octal literals are as wide as they need to be and signed at that width, as the
// original had them: &HFFFF is -1 (16 bits), &H10000 is 65536, &HFFFFFFFF is -1 (32 bits).
double radixValue(std::string_view digits, int radix) {
    std::uint64_t value = 0;
    for (char c : digits) {
        // Checking after each digit keeps the 64-bit accumulator from wrapping, since at most
        // 0xFFFFFFFF times 16 plus 15 still fits.
        value = value * static_cast<unsigned>(radix) + static_cast<unsigned>(radixDigit(c, radix));
        if (value > 0xFFFFFFFFu) raise(err::Overflow);
    }
    // &H8000 is 32768, which reads as -32768 at 16 bits; &H7FFF stays 32767.
    if (value <= 0xFFFFu) return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

struct NumberParts {
    bool negative = false;
    std::string integer;
    std::string fraction;
    long exponent = 0;
};

double compose(const NumberParts& n) {
    // Rebuilding a decimal string leaves the conversion and its rounding to from_chars. An empty
    // integer becomes "0", so ".5" works; integer "12", fraction "5" and exponent 3 give "12.5e3",
    // which is 12500.
    std::string text = (n.integer.empty() ? "0" : n.integer) + "." + n.fraction + "e" + std::to_string(n.exponent);
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // magnitude is the number of digits before the point once leading zeros are dropped and the
    // exponent is added. A positive magnitude raises err::Overflow, and anything else underflows
    // to 0. "1e400" gives 1 - 0 + 400 = 401 and raises, while "1e-400" gives -399 and becomes 0.
    if (ec == std::errc::result_out_of_range) {
        const std::string digits = n.integer + n.fraction;
        const std::size_t lead = digits.find_first_not_of('0');
        const long magnitude = static_cast<long>(n.integer.size()) - static_cast<long>(lead) + n.exponent;
        if (lead != std::string::npos && magnitude > 0) raise(err::Overflow);
        value = 0;
    }
    if (value == 0) return 0;  // never a negative zero
    return n.negative ? -value : value;
}

// Reads [+-]digits into the exponent; false when no digit follows.
bool readExponent(std::string_view text, std::size_t& pos, long& exponent) {
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    const std::size_t first = pos;
    long value = 0;
    for (; pos < text.size() && isDigit(text[pos]); ++pos) {
        // Digits past the cap are still consumed but no longer added, so a huge exponent stays
        // within long and simply over- or underflows in compose.
        if (value < 100000000) value = value * 10 + (text[pos] - '0');
    }
    exponent = negative ? -value : value;
    return pos > first;
}

bool isExponentMark(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

int radixOf(std::string_view text) {
    if (text.size() < 2 || text[0] != '&') return 0;
    if (text[1] == 'H' || text[1] == 'h') return 16;
    if (text[1] == 'O' || text[1] == 'o') return 8;
    return 0;
}

}  // namespace

std::optional<double> parseNumber(std::string_view original, const Locale& locale) {
    const std::string text = trim(original);
    if (text.empty()) return std::nullopt;
    // After trimming, a leading & must start a complete &H or &O literal with at least one digit
    // and nothing else, so "&H1G" and "&X1" are no number.
    if (text[0] == '&') {
        const int radix = radixOf(text);
        if (radix == 0 || text.size() == 2) return std::nullopt;
        const std::string_view digits = std::string_view(text).substr(2);
        for (char c : digits) {
            if (radixDigit(c, radix) < 0) return std::nullopt;
        }
        return radixValue(digits, radix);
    }

    NumberParts n;
    std::size_t pos = 0;
    if (text[pos] == '+' || text[pos] == '-') n.negative = text[pos++] == '-';
    const std::string& decimal = locale.decimalSeparator;
    const std::string& thousands = locale.thousandsSeparator;
    // The decimal separator is tested first and ends the integer part, so a locale whose two
    // separators are equal reads that mark as the decimal. Thousands separators are skipped only
    // after a digit: with "." and ",", "1,234.5" reads as 1234.5, while ",5" is no number.
    while (pos < text.size() && !startsAt(text, pos, decimal)) {
        if (isDigit(text[pos])) n.integer += text[pos++];
        else if (!n.integer.empty() && startsAt(text, pos, thousands)) pos += thousands.size();
        else break;
    }
    if (startsAt(text, pos, decimal)) {
        pos += decimal.size();
        while (pos < text.size() && isDigit(text[pos])) n.fraction += text[pos++];
    }
    // A bare sign or lone separator is rejected before any exponent is read, so "E5" and "-" are
    // no number.
    if (n.integer.empty() && n.fraction.empty()) return std::nullopt;
    if (pos < text.size() && isExponentMark(text[pos])) {
        ++pos;
        if (!readExponent(text, pos, n.exponent)) return std::nullopt;
    }
    // Anything left over, as in "12abc" or "1.2.3", makes the whole text no number.
    if (pos != text.size()) return std::nullopt;
    return compose(n);
}

// Every space, tab and line feed is removed from anywhere in the text, so "1 2" reads as 12. The
// decimal mark is always '.', and no thousands separator is accepted.
double leadingNumber(std::string_view original) {
    std::string text;
    for (char c : original) {
        if (c != ' ' && c != '\t' && c != '\n') text += c;
    }
    if (const int radix = radixOf(text)) {
        std::size_t end = 2;
        while (end < text.size() && radixDigit(text[end], radix) >= 0) ++end;
        // The hex or octal digits stop at the first non-digit; an empty run gives 0.
        return radixValue(std::string_view(text).substr(2, end - 2), radix);
    }

    NumberParts n;
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) n.negative = text[pos++] == '-';
    while (pos < text.size() && isDigit(text[pos])) n.integer += text[pos++];
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        while (pos < text.size() && isDigit(text[pos])) n.fraction += text[pos++];
    }
    // Text with no leading digits, such as "abc" or "-", yields 0 rather than failing.
    if (n.integer.empty() && n.fraction.empty()) return 0;
    if (pos < text.size() && isExponentMark(text[pos])) {
        ++pos;
        // A missing exponent after the mark is ignored here, so "3E" reads as 3.
        readExponent(text, pos, n.exponent);
    }
    return compose(n);
}

std::string numberText(double value, std::string_view decimalSeparator) {
    // Handled first so that both +0 and -0 print as "0".
    if (value == 0) return "0";
    char buffer[64];
    // General format with precision 15 keeps at most 15 significant digits and drops trailing
    // zeros. Only the '.' and 'e' of the result are then rewritten for the caller.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string out;
    for (const char* p = buffer; p != end; ++p) {
        if (*p == '.') out += decimalSeparator;
        else if (*p == 'e') out += 'E';
        else out += *p;
    }
    return out;
}

// Takes the value to 15 significant digits via scientific to_chars (one digit plus 14 after the
// point), reduces it to a digit string and a point position, and rounds that string at keep =
// point + decimals, carrying through nines by hand. For 9.996 to 2 decimals: digits "999600…",
// point 1, keep 3. The digit 6 rounds up, the nines become zeros and a leading 1 gives "1000" with
// point 2, so integer "10" and fraction "00".
RoundedDigits roundedDigits(double value, int decimals) {
    RoundedDigits out;
    std::string digits;  // the value is 0.<digits> times 10 to the power of point
    int point = 0;
    if (value != 0 && std::isfinite(value)) {
        char buffer[64];
        auto [end, ec] =
            std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14);
        const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
        const std::size_t mark = text.find('e');
        for (char c : text.substr(0, mark)) {
            if (isDigit(c)) digits += c;
        }
        int exponent = 0;
        // The '+' is skipped because from_chars does not accept a leading plus sign.
        std::from_chars(text.data() + mark + 1 + (text[mark + 1] == '+'), text.data() + text.size(), exponent);
        point = exponent + 1;
    }

    const int keep = point + decimals;
    // When the rounding position lies left of every digit, the value becomes zero with no rounding
    // up: 0.0004 to 2 decimals has point -3 and keep -1. At keep 0 rounding still applies, so
    // 0.005 becomes digits "1" with point -1, which is 0.01.
    if (keep < 0) {
        digits.clear();
    } else if (keep < static_cast<int>(digits.size())) {
        const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        if (up) {
            int i = keep - 1;
            for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i) digits[static_cast<std::size_t>(i)] = '0';
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++point;
            } else {
                ++digits[static_cast<std::size_t>(i)];
            }
        }
    }

    auto digitAt = [&](int index) {
        return index >= 0 && index < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(index)] : '0';
    };
    // Integer digits are written only when some digit survives, so a zero result keeps integer
    // empty. Positions before the first stored digit or past the last read as '0'.
    if (!digits.empty()) {
        for (int i = 0; i < point; ++i) out.integer += digitAt(i);
    }
    for (int i = 0; i < decimals; ++i) out.fraction += digitAt(point + i);
    return out;
}

}  // namespace runtime::detail
