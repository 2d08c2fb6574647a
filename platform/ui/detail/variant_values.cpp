/*
 * Turns Variants into the text, number and boolean values that late-bound property setters take.
 * Null raises InvalidUseOfNull, and a kind with no conversion raises TypeMismatch.
 */
#include "platform/ui/detail/variant_values.h"

#include "platform/runtime/error.h"
#include "platform/ui/detail/names.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace ui::detail {

using runtime::VariantKind;

namespace {

// Accepts only text that is wholly a number after trimming; empty text or trailing characters, as
// in "12abc", raise TypeMismatch.
double parseNumber(const std::string& text) {
    std::string t = trimmed(text);
    double value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || ec != std::errc{} || end != t.data() + t.size()) runtime::raise(runtime::err::TypeMismatch);
    return value;
}

}  // namespace

std::string textOf(const runtime::Variant& value) {
    switch (value.kind()) {
    case VariantKind::Empty: return {};
    case VariantKind::Null: runtime::raise(runtime::err::InvalidUseOfNull);
    case VariantKind::Boolean: return value.asBoolean() ? "True" : "False";
    case VariantKind::Long: return std::to_string(value.asLong());
    case VariantKind::Double: {
        char buffer[32];
        // Fifteen significant digits, so 0.1 shows as "0.1" rather than its longer binary
        // expansion.
        std::snprintf(buffer, sizeof buffer, "%.15g", value.asDouble());
        return buffer;
    }
    case VariantKind::String: return value.asString();
    default: runtime::raise(runtime::err::TypeMismatch);
    }
}

double doubleOf(const runtime::Variant& value) {
    switch (value.kind()) {
    case VariantKind::Empty: return 0;
    case VariantKind::Null: runtime::raise(runtime::err::InvalidUseOfNull);
    // True converts to -1, the toolkit's numeric truth.
    case VariantKind::Boolean: return value.asBoolean() ? -1 : 0;
    case VariantKind::Long: return static_cast<double>(value.asLong());
    case VariantKind::Double: return value.asDouble();
    case VariantKind::Date: return value.asDate().serial;
    case VariantKind::String: return parseNumber(value.asString());
    default: runtime::raise(runtime::err::TypeMismatch);
    }
}

long longOf(const runtime::Variant& value) {
    if (value.kind() == VariantKind::Long) return static_cast<long>(value.asLong());
    // Rounds half to even, so 2.5 becomes 2 and 3.5 becomes 4; text is parsed by doubleOf first.
    return static_cast<long>(std::nearbyint(doubleOf(value)));  // default rounding mode: half to even
}

bool boolOf(const runtime::Variant& value) {
    if (value.kind() == VariantKind::String) {
        // Text is matched as a name after trimming; any other text must parse as a number, so "0"
        // is false and "yes" raises TypeMismatch.
        if (sameName(trimmed(value.asString()), "True")) return true;
        if (sameName(trimmed(value.asString()), "False")) return false;
    }
    return doubleOf(value) != 0;
}

}  // namespace ui::detail
