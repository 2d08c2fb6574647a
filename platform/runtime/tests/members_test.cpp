/*
 * Exercises the member tables through which an Object answers property gets, property sets and
 * method calls by name. Shape builds its table once, in a function-local static, from fields,
 * setter methods, lambdas and methods. Square builds its table on top of Shape's table, then adds
 * or replaces entries. Each Case holds one call against a fresh Square and either the expected
 * result or the expected error code, and the parameterized test checks both through errorOf. Two
 * further tests cover an Object with no members and names that match under full case folding.
 */
#include "platform/runtime/members.h"

#include "platform/runtime/tests/test_locales.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace runtime;
using runtime::testing::errorOf;

class Shape : public Object {
public:
    std::string caption = "Box";
    std::int64_t width = 10;

    void setCaption(std::string text) { caption = std::move(text); }
    void setWidth(int value) { width = value; }
    // Adds by times, once when times is absent, and returns the new width: from 10, grow(2, 3)
    // gives 16 and grow(2) gives 12.
    std::int64_t grow(int by, std::optional<int> times) { return width += by * times.value_or(1); }

protected:
    const MemberTable& memberTable() const override {
        // The table is built on the first call and then shared by every Shape. Kind has only a
        // getter, so setting it fails. Reset is limited to exactly zero arguments.
        static const MemberTable table = Members<Shape>()
                                             .property("Caption", &Shape::caption, &Shape::setCaption)
                                             .property("Width", &Shape::width, &Shape::setWidth)
                                             .property("Kind", [](Shape&) { return "Shape"; })
                                             .method("Grow", &Shape::grow)
                                             .method("Step",
                                                     [](Shape&, Arguments& args) {
                                                         // Yields -1 when the first argument is left out; the
                                                         // cases expect an Empty argument to come through as
                                                         // 0 instead.
                                                         return args.passed<int>(0).value_or(-1);
                                                     })
                                             .method("Reset", [](Shape& shape) { shape.width = 0; }, Arity{0, 0});
        return table;
    }
};

class Square : public Shape {
public:
    // Text receives its single argument as a CollectionIndex: the cases expect 2.0 to arrive as
    // position 2 and a string to arrive as a key.
    std::string text(const CollectionIndex& at) {
        return at.isKey() ? "key " + at.key() : std::to_string(at.position());
    }

protected:
    const MemberTable& memberTable() const override {
        // Square's Kind replaces the base entry of the same name. Side is a second name bound to
        // the same width field as Width, so setting Side changes Width too.
        static const MemberTable table = Members<Square>(Shape::memberTable())
                                             .property("Kind", [](Square&) { return "Square"; })
                                             .property("Side", &Square::width, &Square::setWidth)
                                             .method("Text", &Square::text);
        return table;
    }
};

struct Case {
    std::string what;
    // Runs one member access against the Square under test and returns what it produced.
    std::function<Variant(Object&)> call;
    Variant expected;   // when no error
    // The expected error code; 0 means the call must succeed and return expected.
    int error = 0;
};

// Lets gtest print a failing case by its description rather than by its bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

// Reads the property back after setting it, so a case sees the value as converted and stored: "12"
// written to WIDTH reads back as the integer 12.
Variant set(Object& object, std::string_view name, const Variant& value) {
    object.setProperty(name, value);
    return object.getProperty(name);
}

Variant call(Object& object, std::string_view name, std::vector<Variant> args) { return object.invoke(name, args); }

class MemberTableOfSquare : public ::testing::TestWithParam<Case> {};

TEST_P(MemberTableOfSquare, AnswersByNameAsDeclared) {
    // A new Square per case keeps the width changes made by Grow and Reset from leaking into later
    // cases.
    Square square;
    const Case& c = GetParam();
    Variant result;
    // errorOf yields 0 when the call completes; the result is compared only when no error is
    // expected.
    EXPECT_EQ(errorOf([&] { result = c.call(square); }), c.error);
    if (c.error == 0) {
        EXPECT_EQ(result, c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MemberTableOfSquare,
    ::testing::Values(
        Case{"names ignore case", [](Object& o) { return o.getProperty("cAPTION"); }, "Box"},
        Case{"a setter converts the value", [](Object& o) { return set(o, "WIDTH", "12"); }, std::int64_t{12}},
        Case{"text from a number", [](Object& o) { return set(o, "Caption", 5); }, "5"},
        Case{"unknown get", [](Object& o) { return o.getProperty("Height"); }, {}, err::NotSupported},
        Case{"unknown set", [](Object& o) { return set(o, "Height", 1); }, {}, err::NotSupported},
        Case{"unknown method", [](Object& o) { return call(o, "Shrink", {}); }, {}, err::NotSupported},
        Case{"a method is no property", [](Object& o) { return o.getProperty("Grow"); }, {}, err::NotSupported},
        Case{"read-only", [](Object& o) { return set(o, "Kind", "Circle"); }, {}, err::NotSupported},
        Case{"derived replaces base", [](Object& o) { return o.getProperty("kind"); }, "Square"},
        Case{"derived extends base", [](Object& o) { return set(o, "Side", 7.0); }, std::int64_t{7}},
        Case{"base method on derived", [](Object& o) { return call(o, "grow", {2, 3}); }, std::int64_t{16}},
        Case{"optional argument missing", [](Object& o) { return call(o, "Grow", {2}); }, std::int64_t{12}},
        Case{"optional argument Empty", [](Object& o) { return call(o, "Grow", {2, Variant()}); }, std::int64_t{12}},
        Case{"left out", [](Object& o) { return call(o, "Step", {}); }, std::int64_t{-1}},
        Case{"passed as Empty", [](Object& o) { return call(o, "Step", {Variant()}); }, std::int64_t{0}},
        Case{"required argument missing", [](Object& o) { return call(o, "Grow", {}); }, {}, err::InvalidCall},
        Case{"argument of another type", [](Object& o) { return call(o, "Grow", {"two"}); }, {}, err::TypeMismatch},
        Case{"position", [](Object& o) { return call(o, "Text", {2.0}); }, "2"},
        Case{"key", [](Object& o) { return call(o, "Text", {"Müller"}); }, "key Müller"},
        Case{"a method without value", [](Object& o) { return call(o, "Reset", {}); }, Variant()},
        Case{"outside its arity", [](Object& o) { return call(o, "Reset", {1}); }, {}, err::NotSupported}),
    [](const ::testing::TestParamInfo<Case>& info) {
        // gtest parameter names may hold only letters, digits and underscores, so every other
        // character becomes '_': "names ignore case" becomes names_ignore_case.
        std::string name;
        for (char c : info.param.what) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(MemberTable, AClassWithNoneRaises438) {
    // A bare Object has no members, so get, set and invoke all reject every name.
    Object plain;
    std::vector<Variant> none;
    EXPECT_EQ(errorOf([&] { plain.getProperty("Name"); }), err::NotSupported);
    EXPECT_EQ(errorOf([&] { plain.setProperty("Name", 1); }), err::NotSupported);
    EXPECT_EQ(errorOf([&] { plain.invoke("Name", none); }), err::NotSupported);
}

TEST(MemberTable, UnicodeNamesMatchWhateverTheirCase) {
    struct Street : Object {
        const MemberTable& memberTable() const override {
            // Found by STRASSE because names match under full case folding, where ß folds to ss.
            static const MemberTable table = Members<Street>().property("Straße", [](Street&) { return 1; });
            return table;
        }
    } street;
    EXPECT_EQ(street.getProperty("STRASSE"), Variant(1));
}

}  // namespace
