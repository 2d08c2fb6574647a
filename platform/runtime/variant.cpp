/*
 * Implements Variant's typed accessors and kind names. Each accessor returns the stored value only
 * when the held alternative is exactly the requested type, and raises TypeMismatch otherwise; no
 * accessor converts between kinds.
 */
#include "platform/runtime/variant.h"

#include "platform/runtime/error.h"

namespace runtime {

bool Variant::isNumeric() const {
    auto k = kind();
    // Boolean counts as numeric alongside Long and Double.
    return k == VariantKind::Boolean || k == VariantKind::Long || k == VariantKind::Double;
}

namespace {
template <class T, class V>
const T& held(const V& value) {
    if (const T* p = std::get_if<T>(&value)) return *p;
    raise(err::TypeMismatch);
}
}  // namespace

bool Variant::asBoolean() const { return held<bool>(value_); }
std::int64_t Variant::asLong() const { return held<std::int64_t>(value_); }
double Variant::asDouble() const { return held<double>(value_); }
DateValue Variant::asDate() const { return held<DateValue>(value_); }
const std::string& Variant::asString() const { return held<std::string>(value_); }

const ObjectPtr& Variant::asObject() const {
    // Empty is checked first so that it reports ObjectNotSet, like a null object, rather than
    // TypeMismatch.
    if (isEmpty()) raise(err::ObjectNotSet);
    const ObjectPtr& o = held<ObjectPtr>(value_);
    if (!o) raise(err::ObjectNotSet);
    return o;
}

std::string kindName(VariantKind kind) {
    switch (kind) {
        case VariantKind::Empty: return "Empty";
        case VariantKind::Null: return "Null";
        case VariantKind::Boolean: return "Boolean";
        case VariantKind::Long: return "Long";
        case VariantKind::Double: return "Double";
        case VariantKind::Date: return "Date";
        case VariantKind::String: return "String";
        case VariantKind::Object: return "Object";
    }
    // Reached only for a value outside the listed enumerators.
    return "Unknown";
}

}  // namespace runtime
