/*
 * Checks Collection: members keep the order they are added in unless they are placed Before or
 * After a position or key, positions count from 1, and keys match regardless of case. Each test
 * builds a fresh collection and reads it back through members, which walks it from begin to end.
 * The error test runs every failing call against one two-member collection and then checks that
 * the collection is as it was.
 */
#include "platform/runtime/collection.h"

#include "platform/runtime/tests/test_locales.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace runtime;
using runtime::testing::errorOf;

std::vector<std::string> members(const Collection<std::string>& c) {
    std::vector<std::string> out;
    for (const std::string& s : c) out.push_back(s);
    return out;
}

// "WEISS" finds "weiß", so key matching also folds ß to ss. A member added without a key can't be
// found by key, and the empty key matches nothing.
TEST(Collection, PositionsAreOneBasedAndKeysIgnoreCase) {
    Collection<std::string> names;
    names.add("Jürgen Müller", "müller");
    names.add("no key");
    names.add("Anna Weiß", "WEISS");
    EXPECT_EQ(names.count(), 3u);
    EXPECT_EQ(names.item(1), "Jürgen Müller");
    EXPECT_EQ(names.item(3), "Anna Weiß");
    EXPECT_EQ(names.item("MÜLLER"), "Jürgen Müller");
    EXPECT_EQ(names["weiß"], "Anna Weiß");
    EXPECT_TRUE(names.contains("Müller"));
    EXPECT_FALSE(names.contains("no key"));
    EXPECT_FALSE(names.contains(""));

    // item by key returns a reference, so assigning to it changes the member where it stands
    // without moving it.
    names.item("müller") = "J. Müller";
    EXPECT_EQ(members(names), (std::vector<std::string>{"J. Müller", "no key", "Anna Weiß"}));
}

TEST(Collection, AddBeforeOrAfterAndRemove) {
    Collection<std::string> c;
    c.add("b", "B");
    c.add("d");
    // Before{1} puts "a" ahead of "b", giving a, b, d. After{"b"} then gives a, b, c, d, so
    // After{4} places "e" behind "d".
    c.add("a", "", Before{1});
    c.add("c", "C", After{"b"});
    c.add("e", "", After{4});
    EXPECT_EQ(members(c), (std::vector<std::string>{"a", "b", "c", "d", "e"}));

    c.remove("c");
    c.remove(1);
    EXPECT_EQ(members(c), (std::vector<std::string>{"b", "d", "e"}));
    EXPECT_FALSE(c.contains("C"));
    c.add("c again", "c");  // a removed key is free again
    EXPECT_EQ(c.item("C"), "c again");
    EXPECT_EQ(c.item(4), "c again");
    c.clear();
    EXPECT_EQ(c.count(), 0u);
    EXPECT_TRUE(c.begin() == c.end());
}

TEST(Collection, Errors) {
    Collection<int> c;
    c.add(1, "Straße");
    c.add(2);
    // "STRASSE" clashes with "Straße" because ß folds to ss, while "Strase" matches nothing.
    // Positions 0, -1 and 3 lie outside two members, and so does After{5}.
    const std::vector<std::pair<int, std::function<void()>>> cases = {
        {err::DuplicateKey, [&] { c.add(3, "STRASSE"); }},
        {err::InvalidCall, [&] { c.item("Strase"); }},
        {err::InvalidCall, [&] { c.item(""); }},
        {err::InvalidCall, [&] { c.remove("nothing"); }},
        {err::InvalidCall, [&] { c.add(3, "", Before{"nothing"}); }},
        {err::SubscriptOutOfRange, [&] { c.item(0); }},
        {err::SubscriptOutOfRange, [&] { c.item(3); }},
        {err::SubscriptOutOfRange, [&] { c.item(-1); }},
        {err::SubscriptOutOfRange, [&] { c.remove(3); }},
        {err::SubscriptOutOfRange, [&] { c.add(3, "", After{5}); }},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(errorOf(cases[i].second), cases[i].first) << "case " << i;
    EXPECT_EQ(c.count(), 2u);  // nothing failed half-way
    EXPECT_EQ(c.item("straße") + c.item(2), 3);
}

}  // namespace
