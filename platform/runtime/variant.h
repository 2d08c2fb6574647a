#pragma once
// The variant of the original platform, where the system has one: database fields (Null is not
// empty text), properties typed as variants, values passed by reference to macros.
// Conversions between kinds follow the platform's rules and live in convert.h.

#include "platform/runtime/object.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace runtime {

enum class VariantKind { Empty, Null, Boolean, Long, Double, Date, String, Object };

struct NullValue {
    bool operator==(const NullValue&) const = default;
};
inline constexpr NullValue Null{};

// An OLE date: days since 30 December 1899, the time of day as the fraction.
struct DateValue {
    double serial = 0;
    bool operator==(const DateValue&) const = default;
};

class Variant {
public:
    Variant() = default;                       // Empty
    Variant(NullValue) : value_(NullValue{}) {}
    Variant(bool b) : value_(b) {}
    Variant(int n) : value_(std::int64_t{n}) {}
    Variant(std::int64_t n) : value_(n) {}
    Variant(double d) : value_(d) {}
    Variant(DateValue d) : value_(d) {}
    Variant(std::string s) : value_(std::move(s)) {}
    Variant(const char* s) : value_(std::string(s)) {}
    Variant(std::string_view s) : value_(std::string(s)) {}
    Variant(ObjectPtr o) : value_(std::move(o)) {}
    template <class T>
        requires std::derived_from<T, Object>
    Variant(std::shared_ptr<T> o) : value_(ObjectPtr(std::move(o))) {}

    VariantKind kind() const { return static_cast<VariantKind>(value_.index()); }
    bool isEmpty() const { return kind() == VariantKind::Empty; }
    bool isNull() const { return kind() == VariantKind::Null; }
    bool isObject() const { return kind() == VariantKind::Object; }
    bool isNumeric() const;                    // Boolean, Long or Double (not Date, not text)

    // Raw access to a value of the given kind; a value of another kind raises 13.
    bool asBoolean() const;
    std::int64_t asLong() const;
    double asDouble() const;
    DateValue asDate() const;
    const std::string& asString() const;
    // The object held; Empty or Nothing raises 91, another kind raises 13.
    const ObjectPtr& asObject() const;

    // Same kind and same value (objects by identity); no conversion. Null equals Null here.
    bool operator==(const Variant& other) const = default;

private:
    std::variant<std::monostate, NullValue, bool, std::int64_t, double, DateValue, std::string, ObjectPtr>
        value_;
};

// The name of the kind as the platform's TypeName gives it ("Empty", "Null", "String", ...).
std::string kindName(VariantKind kind);

}  // namespace runtime
