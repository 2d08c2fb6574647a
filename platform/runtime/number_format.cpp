/*
 * Renders a number through a parsed format pattern. The pattern is split at semicolons into
 * positive, negative and zero sections, and one is chosen by the value's sign. render sorts that
 * section's items into digit placeholders, a decimal point, commas and literals, then fills them
 * from digits rounded by roundedDigits. Separators come from the locale, so the pattern's '.' and
 * ',' only mark positions.
 */
#include "platform/runtime/number_format.h"

#include "platform/runtime/number_text.h"

#include <algorithm>
#include <cmath>

namespace runtime::detail {

namespace {

using Section = std::vector<PatternItem>;

enum class Kind { Literal, IntDigit, FracDigit, Point, Comma };

struct Slot {
    Kind kind;
    std::string text;  // a literal's text, or the placeholder ("0" or "#")
};

// Always returns at least one section, possibly empty; "0;(0)" gives two sections, and an empty
// stretch between semicolons stays as an empty section.
std::vector<Section> sections(const std::vector<PatternItem>& items) {
    std::vector<Section> out(1);
    for (const PatternItem& item : items) {
        if (isChar(item, ';')) out.emplace_back();
        else out.back().push_back(item);
    }
    return out;
}

// Puts the separator before each digit whose count of remaining digits is a multiple of three:
// "1234567" with "," becomes "1,234,567".
std::string grouped(const std::string& digits, const std::string& separator) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

// negative asks for a leading minus, added only when the rounded digits are not all zero, so
// -0.001 through "0.00" shows "0.00".
std::string render(const Section& section, double value, bool negative, const Locale& locale) {
    std::vector<Slot> slots;
    bool pointSeen = false;
    int percent = 0;
    for (const PatternItem& item : section) {
        if (isChar(item, '0') || isChar(item, '#')) {
            slots.push_back({pointSeen ? Kind::FracDigit : Kind::IntDigit, item.text});
        } else if (isChar(item, '.') && !pointSeen) {
            slots.push_back({Kind::Point, {}});
            pointSeen = true;
        } else if (isChar(item, ',') && !pointSeen) {
            slots.push_back({Kind::Comma, {}});
        } else {
            // Each % multiplies the value by 100 in the scaling below and still prints as a
            // literal.
            if (isChar(item, '%')) ++percent;
            slots.push_back({Kind::Literal, item.text});
        }
    }

    // A comma between integer digits groups thousands; one after the last of them divides by
    // a thousand; any other comma is a literal.
    auto intDigitIn = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k) {
            if (slots[k].kind == Kind::IntDigit) return true;
        }
        return false;
    };
    bool grouping = false;
    int thousands = 0;
    for (std::size_t k = 0; k < slots.size(); ++k) {
        if (slots[k].kind != Kind::Comma) continue;
        const bool before = intDigitIn(0, k), after = intDigitIn(k + 1, slots.size());
        if (before && after) grouping = true;
        else if (before) ++thousands;
        else slots[k] = {Kind::Literal, ","};
    }

    std::string intPlaceholders, fracPlaceholders;
    for (const Slot& s : slots) {
        if (s.kind == Kind::IntDigit) intPlaceholders += s.text;
        if (s.kind == Kind::FracDigit) fracPlaceholders += s.text;
    }
    // Pattern "0.0%" with 0.125 gives percent 1, so scaled is 12.5; pattern "0," with 12345 gives
    // thousands 1, so scaled is 12.345.
    const double scaled = value * std::pow(100.0, percent) / std::pow(1000.0, thousands);
    const RoundedDigits digits = roundedDigits(scaled, static_cast<int>(fracPlaceholders.size()));

    // Digits beyond the placeholders go to the first one; a 0 placeholder, and every one
    // after it, shows a digit even where the number has none.
    const std::size_t places = intPlaceholders.size();
    // find returns npos when there is no 0 placeholder, and min turns that into places, so an
    // all-# integer part pads nothing.
    const std::size_t firstZero = std::min(intPlaceholders.find('0'), places);
    std::string integer = digits.integer;
    // With "000" and 7, firstZero is 0 and integer becomes "007"; with "#0" and 0.4, integer
    // rounds to empty and one 0 is added.
    if (integer.size() < places - firstZero) integer.insert(0, places - firstZero - integer.size(), '0');
    std::size_t fracShown = fracPlaceholders.size();
    // Trailing # fraction places drop while their digit is 0, stopping at a 0 placeholder or a
    // nonzero digit: "0.0#" with 1.5 has fraction "50" and shows "1.5".
    while (fracShown > 0 && fracPlaceholders[fracShown - 1] == '#' && digits.fraction[fracShown - 1] == '0') {
        --fracShown;
    }

    std::string out = negative && !digits.isZero() ? "-" : "";
    std::size_t intSeen = 0, fracSeen = 0;
    for (const Slot& s : slots) {
        switch (s.kind) {
            case Kind::Literal: out += s.text; break;
            case Kind::Comma: break;
            case Kind::IntDigit: {
                // fromRight counts integer placeholders from the right, 0 being the last. The
                // leftmost placeholder (fromRight == places - 1) takes any surplus digits, or the
                // whole grouped integer when grouping.
                const std::size_t fromRight = places - 1 - intSeen++;
                if (grouping) {
                    if (fromRight == places - 1) out += grouped(integer, locale.thousandsSeparator);
                } else if (fromRight == places - 1 && integer.size() > places) {
                    // Pattern "0" with 1234 has places 1, so its single placeholder prints all
                    // four digits. With "00", the first prints "123" and the second "4".
                    out += integer.substr(0, integer.size() - places + 1);
                } else if (fromRight < integer.size()) {
                    // A placeholder left of the integer's length, such as a # before the first 0,
                    // prints nothing.
                    out += integer[integer.size() - 1 - fromRight];
                }
                break;
            }
            case Kind::Point:
                // A pattern with a point but no integer placeholders, such as ".00", still shows
                // the integer digits. These are empty below one, so 0.5 gives ".50" and 3.5 gives
                // "3.50".
                if (places == 0) out += integer;
                out += locale.decimalSeparator;
                break;
            case Kind::FracDigit:
                // Hidden trailing places print nothing but still advance fracSeen, which keeps
                // each placeholder aligned with its fraction digit.
                if (fracSeen < fracShown) out += digits.fraction[fracSeen];
                ++fracSeen;
                break;
        }
    }
    return out;
}

}  // namespace

bool isNumberPattern(const std::vector<PatternItem>& items) {
    return std::any_of(items.begin(), items.end(),
                       [](const PatternItem& item) { return isChar(item, '0') || isChar(item, '#'); });
}

std::string formatNumber(double value, const std::vector<PatternItem>& items, const Locale& locale) {
    const std::vector<Section> parts = sections(items);
    // A non-empty second section renders negatives as their magnitude with no added minus, so that
    // section's own literals, such as parentheses, stand for the sign. A non-empty third section
    // handles exact zero. With "0;;" both are empty and the first section is used, with a minus.
    if (value < 0 && parts.size() >= 2 && !parts[1].empty()) return render(parts[1], -value, false, locale);
    if (value == 0 && parts.size() >= 3 && !parts[2].empty()) return render(parts[2], 0, false, locale);
    return render(parts[0], std::fabs(value), value < 0, locale);
}

}  // namespace runtime::detail
