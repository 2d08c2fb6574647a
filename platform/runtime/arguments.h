#pragma once
// Values of late-bound members in and out: a Variant read as the type a member takes, a member's
// value made a Variant, and the arguments of a late-bound call read by position.

#include "platform/runtime/collection.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/variant.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace runtime {

// What a parameter of type P is read as: the value itself, text for a text view.
template <class P>
using ArgumentType =
    std::conditional_t<std::is_same_v<std::remove_cvref_t<P>, std::string_view>, std::string, std::remove_cvref_t<P>>;

// Text, truth, numbers and enumerations as the conversions of convert.h make them; a position or
// a key (a text is a key); an object of a class (Nothing raises 91, another class 13).
template <class T>
T fromVariant(const Variant& value) {
    if constexpr (std::is_same_v<T, Variant>) {
        return value;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return toText(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return toBoolean(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return toDouble(value);
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        return static_cast<T>(toLong(value));
    } else if constexpr (std::is_same_v<T, CollectionIndex>) {
        if (value.kind() == VariantKind::String) return CollectionIndex(value.asString());
        return CollectionIndex(toLong(value));
    } else {
        static_assert(std::derived_from<typename T::element_type, Object>, "no conversion from a Variant");
        auto object = std::dynamic_pointer_cast<typename T::element_type>(value.asObject());
        if (!object) raise(err::TypeMismatch);
        return object;
    }
}

// Whole numbers and enumerations as Long; everything else as the Variant holding it.
template <class T>
Variant toVariant(T value) {
    if constexpr (std::is_same_v<T, bool>) return Variant(value);
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) return Variant(static_cast<std::int64_t>(value));
    else return Variant(std::move(value));
}

// The arguments of a call, by 0-based position.
class Arguments {
public:
    explicit Arguments(std::vector<Variant>& values) : values_(values) {}

    std::size_t count() const { return values_.size(); }
    // Passed and not Empty.
    bool given(std::size_t at) const { return at < values_.size() && !values_[at].isEmpty(); }

    // Passed as text: a collection's Item by key rather than by position.
    bool isText(std::size_t at) const { return at < values_.size() && values_[at].kind() == VariantKind::String; }

    // A required argument as it was passed (by reference); a missing one raises 5.
    Variant& operator[](std::size_t at) const {
        if (at >= values_.size()) raise(err::InvalidCall);
        return values_[at];
    }
    template <class P>
    ArgumentType<P> required(std::size_t at) const {
        return fromVariant<ArgumentType<P>>((*this)[at]);
    }
    // An optional argument: missing or Empty is not given.
    template <class P>
    std::optional<ArgumentType<P>> optional(std::size_t at) const {
        if (!given(at)) return std::nullopt;
        return fromVariant<ArgumentType<P>>(values_[at]);
    }
    template <class P>
    ArgumentType<P> optional(std::size_t at, ArgumentType<P> fallback) const {
        return given(at) ? fromVariant<ArgumentType<P>>(values_[at]) : std::move(fallback);
    }
    // An argument that may be left out, where an Empty one is still a value (0, "" or False).
    template <class P>
    std::optional<ArgumentType<P>> passed(std::size_t at) const {
        if (at >= values_.size()) return std::nullopt;
        return fromVariant<ArgumentType<P>>(values_[at]);
    }

private:
    std::vector<Variant>& values_;
};

}  // namespace runtime
