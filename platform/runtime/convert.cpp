#include "platform/runtime/convert.h"

#include "platform/runtime/date_format.h"
#include "platform/runtime/date_text.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/error.h"
#include "platform/runtime/number_text.h"
#include "platform/runtime/text.h"

#include <cmath>

namespace runtime {

namespace {

[[noreturn]] void raiseForKind(const Variant& value) {
    raise(value.isNull() ? err::InvalidUseOfNull : err::TypeMismatch);
}

}  // namespace

std::string textOrEmpty(const Variant& value, const Locale& locale) {
    return value.isNull() ? std::string() : toText(value, locale);
}

std::string toText(const Variant& value, const Locale& locale) {
    switch (value.kind()) {
        case VariantKind::Empty: return {};
        case VariantKind::Boolean: return value.asBoolean() ? "True" : "False";
        case VariantKind::Long: return std::to_string(value.asLong());
        case VariantKind::Double: return detail::numberText(value.asDouble(), locale.decimalSeparator);
        case VariantKind::Date: return generalDate(value.asDate(), locale);
        case VariantKind::String: return value.asString();
        case VariantKind::Null:
        case VariantKind::Object: break;
    }
    raiseForKind(value);
}

double toDouble(const Variant& value, const Locale& locale) {
    switch (value.kind()) {
        case VariantKind::Empty: return 0;
        case VariantKind::Boolean: return value.asBoolean() ? -1 : 0;
        case VariantKind::Long: return static_cast<double>(value.asLong());
        case VariantKind::Double: return value.asDouble();
        case VariantKind::Date: return value.asDate().serial;
        case VariantKind::String:
            if (auto number = detail::parseNumber(value.asString(), locale)) return *number;
            raise(err::TypeMismatch);
        case VariantKind::Null:
        case VariantKind::Object: break;
    }
    raiseForKind(value);
}

std::int64_t toLong(const Variant& value, const Locale& locale) {
    constexpr double Lowest = -2147483648.0, Highest = 2147483647.0;
    if (value.kind() == VariantKind::Long) {
        const std::int64_t n = value.asLong();
        if (n < Lowest || n > Highest) raise(err::Overflow);
        return n;
    }
    // The default rounding mode rounds half to even, as the original did.
    const double rounded = std::nearbyint(toDouble(value, locale));
    if (!(rounded >= Lowest && rounded <= Highest)) raise(err::Overflow);
    return static_cast<std::int64_t>(rounded);
}

bool toBoolean(const Variant& value, const Locale& locale) {
    if (value.kind() == VariantKind::String) {
        const std::string text = trim(value.asString());
        if (equalsNoCase(text, "True")) return true;
        if (equalsNoCase(text, "False")) return false;
    }
    return toDouble(value, locale) != 0;
}

DateValue toDate(const Variant& value, const Locale& locale) {
    switch (value.kind()) {
        case VariantKind::Date: return value.asDate();
        case VariantKind::String:
            if (auto date = detail::parseDate(value.asString(), locale)) return *date;
            raise(err::TypeMismatch);
        case VariantKind::Empty:
        case VariantKind::Boolean:
        case VariantKind::Long:
        case VariantKind::Double: {
            const double serial = toDouble(value, locale);
            if (!isValidDateSerial(serial)) raise(err::Overflow);
            return {serial};
        }
        case VariantKind::Null:
        case VariantKind::Object: break;
    }
    raiseForKind(value);
}

bool isNumeric(const Variant& value, const Locale& locale) {
    switch (value.kind()) {
        case VariantKind::Empty:
        case VariantKind::Boolean:
        case VariantKind::Long:
        case VariantKind::Double: return true;
        case VariantKind::String: {
            bool numeric = false;
            try {
                numeric = detail::parseNumber(value.asString(), locale).has_value();
            } catch (const RuntimeError&) {
                // too large for a number: not numeric
            }
            return numeric;
        }
        default: return false;
    }
}

bool isDate(const Variant& value, const Locale& locale) {
    if (value.kind() == VariantKind::Date) return isValidDateSerial(value.asDate().serial);
    return value.kind() == VariantKind::String && detail::parseDate(value.asString(), locale).has_value();
}

std::string str(const Variant& value) {
    switch (value.kind()) {
        case VariantKind::Boolean:
        case VariantKind::Date: return toText(value);
        case VariantKind::Long: {
            const std::int64_t n = value.asLong();
            return n < 0 ? std::to_string(n) : " " + std::to_string(n);
        }
        default: break;
    }
    const double number = toDouble(value);
    std::string text = detail::numberText(number, ".");
    if (text.starts_with("0.")) text.erase(0, 1);
    else if (text.starts_with("-0.")) text.erase(1, 1);
    return number < 0 ? text : " " + text;
}

double val(std::string_view text) { return detail::leadingNumber(text); }

std::string generalDate(DateValue date, const Locale& locale) { return detail::formatDate(date, "c", locale); }

}  // namespace runtime
