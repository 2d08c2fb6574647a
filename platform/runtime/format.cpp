/*
 * Chooses date or number formatting by looking at the lexed pattern. A date pattern takes Date
 * values, date text and numbers in the serial range. A number pattern takes the numeric kinds and
 * numeric text. Null gives "", and any other value, or a pattern of neither kind, falls back to
 * toText.
 */
#include "platform/runtime/format.h"

#include "platform/runtime/convert.h"
#include "platform/runtime/date_format.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/number_format.h"

#include <optional>

namespace runtime {

namespace {

// Text counts only when isNumeric accepts it, so "abc" gives none and ends in toText.
std::optional<double> asNumber(const Variant& value, const Locale& locale) {
    switch (value.kind()) {
        case VariantKind::Empty:
        case VariantKind::Boolean:
        case VariantKind::Long:
        case VariantKind::Double:
        case VariantKind::Date: return toDouble(value, locale);
        case VariantKind::String:
            if (isNumeric(value, locale)) return toDouble(value, locale);
            return std::nullopt;
        default: return std::nullopt;
    }
}

std::optional<DateValue> asDate(const Variant& value, const Locale& locale) {
    if (value.kind() == VariantKind::Date) return value.asDate();
    // isDate is checked before numbers, so text that is a date is read as a date, not as a serial.
    if (value.kind() == VariantKind::String && isDate(value, locale)) return toDate(value, locale);
    // A number shown through a date pattern is a serial.
    if (auto number = asNumber(value, locale); number && isValidDateSerial(*number)) return DateValue{*number};
    return std::nullopt;
}

}  // namespace

std::string format(const Variant& value, std::string_view pattern, const Locale& locale) {
    if (value.isNull()) return {};
    const std::vector<detail::PatternItem> items = detail::lexPattern(pattern);
    if (detail::isDatePattern(items)) {
        // formatDate takes the raw pattern, while formatNumber takes the lexed items.
        if (auto date = asDate(value, locale)) return detail::formatDate(*date, pattern, locale);
    } else if (detail::isNumberPattern(items)) {
        if (auto number = asNumber(value, locale)) return detail::formatNumber(*number, items, locale);
    }
    return toText(value, locale);
}

}  // namespace runtime
