#pragma once
// The late-bound members of a class, each declared once by name: the table behind getProperty,
// setProperty and invoke. Names match whatever their case. A class builds its table once (a
// static) from its base's table, adding members and replacing those it answers differently.
//
//     static const runtime::MemberTable table = runtime::Members<Label>(Control::memberTable())
//         .property("Caption", &Label::caption, &Label::setCaption)
//         .property("Alignment", &Label::alignment)                  // read-only: a write raises 438
//         .method("Refresh", [](Label& label) { label.refresh(); });

#include "platform/runtime/arguments.h"
#include "platform/runtime/error.h"
#include "platform/runtime/object.h"
#include "platform/runtime/variant.h"

#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace runtime {

// The numbers of arguments a method is known by: a call with another number finds no member (438).
// A method declared without one takes any number.
struct Arity {
    std::size_t min = 0;
    std::size_t max = std::numeric_limits<std::size_t>::max();
};

class MemberTable {
public:
    // The member answers, or nothing when the table has no such member (or no getter, setter or
    // method under that name): for a class that looks up the rest itself.
    std::optional<Variant> tryGet(Object& object, std::string_view name) const;
    bool trySet(Object& object, std::string_view name, const Variant& value) const;
    std::optional<Variant> tryInvoke(Object& object, std::string_view name, std::vector<Variant>& args) const;

    // The same for a class whose members are all in the table: a name it lacks raises 438.
    Variant get(Object& object, std::string_view name) const;
    void set(Object& object, std::string_view name, const Variant& value) const;
    Variant invoke(Object& object, std::string_view name, std::vector<Variant>& args) const;

protected:
    struct Member {
        std::function<Variant(Object&)> get;
        std::function<void(Object&, const Variant&)> set;
        std::function<Variant(Object&, Arguments&)> call;
        Arity arity;
    };

    Member& declare(std::string_view name);

private:
    const Member* find(std::string_view name) const;

    std::unordered_map<std::string, Member> byName_;
};

namespace detail {

template <class>
struct MemberFunction : std::false_type {};
template <class C, class R, class... A>
struct MemberFunction<R (C::*)(A...)> : std::true_type {
    using Parameters = std::tuple<A...>;
};
template <class C, class R, class... A>
struct MemberFunction<R (C::*)(A...) const> : MemberFunction<R (C::*)(A...)> {};

template <class>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// A parameter read from its argument: std::optional parameters are optional, the others required.
template <class Parameter>
decltype(auto) argumentFor(const Arguments& args, std::size_t at) {
    using P = std::remove_cvref_t<Parameter>;
    if constexpr (IsOptional<P>::value) return args.optional<typename P::value_type>(at);
    else return args.required<Parameter>(at);
}

template <class Call, class... Values>
Variant resultOf(Call&& call, Values&&... values) {
    using R = std::invoke_result_t<Call, Values...>;
    if constexpr (std::is_void_v<R>) {
        std::invoke(std::forward<Call>(call), std::forward<Values>(values)...);
        return {};
    } else {
        return toVariant(std::invoke(std::forward<Call>(call), std::forward<Values>(values)...));
    }
}

}  // namespace detail

// The builder of a class T's table. Getters are anything callable on a T (an accessor, a data
// member, a lambda); the value becomes a Variant as toVariant makes it. Setters and methods are
// member functions, whose parameters are read from the Variants as Arguments reads them, or
// lambdas that take the Variant (a setter) or the Arguments (a method) themselves.
template <class T>
class Members : public MemberTable {
public:
    Members() = default;
    explicit Members(const MemberTable& base) : MemberTable(base) {}

    template <class Get>
    Members&& property(std::string_view name, Get get) && {
        Member& member = declare(name);
        member.get = getter(std::move(get));
        member.set = nullptr;
        return std::move(*this);
    }

    template <class Get, class Set>
    Members&& property(std::string_view name, Get get, Set set) && {
        Member& member = declare(name);
        member.get = getter(std::move(get));
        member.set = setter(std::move(set));
        return std::move(*this);
    }

    template <class Call>
    Members&& method(std::string_view name, Call call, Arity arity = {}) && {
        Member& member = declare(name);
        member.call = caller(std::move(call));
        member.arity = arity;
        return std::move(*this);
    }

private:
    static T& self(Object& object) { return static_cast<T&>(object); }

    template <class Get>
    static std::function<Variant(Object&)> getter(Get get) {
        return [get = std::move(get)](Object& object) { return detail::resultOf(get, self(object)); };
    }

    template <class Set>
    static std::function<void(Object&, const Variant&)> setter(Set set) {
        if constexpr (detail::MemberFunction<Set>::value) {
            using Parameter = std::tuple_element_t<0, typename detail::MemberFunction<Set>::Parameters>;
            return [set](Object& object, const Variant& value) {
                (self(object).*set)(fromVariant<ArgumentType<Parameter>>(value));
            };
        } else {
            return [set = std::move(set)](Object& object, const Variant& value) { set(self(object), value); };
        }
    }

    template <class Call>
    static std::function<Variant(Object&, Arguments&)> caller(Call call) {
        if constexpr (detail::MemberFunction<Call>::value) {
            using Parameters = typename detail::MemberFunction<Call>::Parameters;
            return [call](Object& object, Arguments& args) {
                return [&]<std::size_t... At>(std::index_sequence<At...>) {
                    // Braces read the arguments left to right.
                    std::tuple values{detail::argumentFor<std::tuple_element_t<At, Parameters>>(args, At)...};
                    return detail::resultOf(call, self(object), std::get<At>(std::move(values))...);
                }(std::make_index_sequence<std::tuple_size_v<Parameters>>());
            };
        } else if constexpr (std::is_invocable_v<Call, T&, Arguments&>) {
            return [call = std::move(call)](Object& object, Arguments& args) {
                return detail::resultOf(call, self(object), args);
            };
        } else {
            return [call = std::move(call)](Object& object, Arguments&) {
                return detail::resultOf(call, self(object));
            };
        }
    }
};

}  // namespace runtime
