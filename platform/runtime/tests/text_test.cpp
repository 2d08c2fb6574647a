/*
 * Checks the UTF-8 text functions against tables of inputs and expected results. The areas covered
 * are trimming of Unicode blanks, case mapping and folding, character-counted pieces and
 * positions, replacement, and the handling of ill-formed bytes. Each table case is run through
 * every function it has a column for, and comparison cases are also run with the operands swapped.
 * Positions and lengths are counted in characters, starting from 1.
 */
#include "platform/runtime/text.h"
#include "testkit/error_of.h"

#include "platform/runtime/error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace runtime;

using testkit::errorOf;

TEST(Text, TrimRemovesUnicodeBlanksButKeepsTabsAndLineBreaks) {
    struct Case {
        std::string in, trimmed, left, right;
    };
    // In " \t " only the spaces go: the tab is not blank, so it survives and stops each trim from
    // reaching the other side.
    const std::vector<Case> cases = {
        {"  ab c  ", "ab c", "ab c  ", "  ab c"},
        {"\u00A0Müller\u3000", "Müller", "Müller\u3000", "\u00A0Müller"},
        {"\u2003\u202Fx\u205F", "x", "x\u205F", "\u2003\u202Fx"},
        {"\tab\r\n", "\tab\r\n", "\tab\r\n", "\tab\r\n"},
        {" \t ", "\t", "\t ", " \t"},
        {"   ", "", "", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trim(c.in), c.trimmed) << c.in;
        EXPECT_EQ(ltrim(c.in), c.left) << c.in;
        EXPECT_EQ(rtrim(c.in), c.right) << c.in;
    }
}

TEST(Text, CaseFollowsUnicode) {
    struct Case {
        std::string in, upper, lower;
    };
    const std::vector<Case> cases = {
        {"müller", "MÜLLER", "müller"},
        {"straße", "STRASSE", "straße"},
        {"ÉCOLE Été", "ÉCOLE ÉTÉ", "école été"},
        {"ΟΔΟΣ", "ΟΔΟΣ", "οδος"},  // final sigma in lower case
        {"istanbul", "ISTANBUL", "istanbul"},  // the user's language never changes i
        {"a1-B2", "A1-B2", "a1-b2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ucase(c.in), c.upper) << c.in;
        EXPECT_EQ(lcase(c.in), c.lower) << c.in;
    }
}

TEST(Text, ComparisonWithoutCaseFolds) {
    struct Case {
        std::string a, b;
        int order;
    };
    // "ab" against "AB " orders first because, once case is folded away, it is a shorter prefix of
    // the other text.
    const std::vector<Case> cases = {
        {"Müller", "MÜLLER", 0},
        {"STRASSE", "straße", 0},
        {"Quillmark Accounts", "QUILLMARK ACCOUNTS", 0},
        {"abc", "ABD", -1},
        {"Zeta", "alpha", 1},
        {"ab", "AB ", -1},
        {"\u212A", "k", 0},  // the Kelvin sign folds to an ASCII letter
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compareNoCase(c.a, c.b), c.order) << c.a << " ~ " << c.b;
        // Swapping the operands must negate the order, and equality must hold exactly when the
        // order is 0.
        EXPECT_EQ(compareNoCase(c.b, c.a), -c.order) << c.b << " ~ " << c.a;
        EXPECT_EQ(equalsNoCase(c.a, c.b), c.order == 0) << c.a << " ~ " << c.b;
    }
}

TEST(Text, PiecesCountCharactersNotBytes) {
    // The name has eleven characters, though two of its letters take two bytes each in UTF-8, so
    // the positions below count characters, not byte offsets.
    const std::string name = "Jürgen Weiß";
    EXPECT_EQ(length(name), 11u);
    EXPECT_EQ(left(name, 2), "Jü");
    EXPECT_EQ(left(name, 50), name);
    EXPECT_EQ(right(name, 4), "Weiß");
    EXPECT_EQ(right(name, 50), name);
    EXPECT_EQ(mid(name, 2, 5), "ürgen");
    // Without a count, mid runs to the end: character 8 is the W, after the six letters of the
    // first word and the space.
    EXPECT_EQ(mid(name, 8), "Weiß");
    // Count 9 from character 11 is clamped to the one character left; start 12 lies past the end
    // and gives an empty text rather than an error.
    EXPECT_EQ(mid(name, 11, 9), "ß");
    EXPECT_EQ(mid(name, 12), "");
    EXPECT_EQ(left(name, 0), "");
    EXPECT_EQ(errorOf([&] { mid(name, 0); }), err::InvalidCall);
}

TEST(Text, InstrGivesCharacterPositions) {
    struct Case {
        std::string text, sought;
        std::size_t start;
        Compare compare;
        std::size_t found;
    };
    // In the first rows "(" is character 8, because J, ü, r, g, e, n and the space come before it.
    const std::vector<Case> cases = {
        {"Jürgen (E-mail)", "(E-mail", 1, Compare::Binary, 8},
        {"Jürgen (E-mail)", "(E-MAIL", 1, Compare::Binary, 0},
        {"Jürgen (E-mail)", "(E-MAIL", 1, Compare::Text, 8},
        {"a;b;c", ";", 3, Compare::Binary, 4},
        {"a;b;c", ";", 5, Compare::Binary, 0},
        {"GROSSE Straße", "STRASSE", 1, Compare::Text, 8},
        {"Straße", "s", 4, Compare::Text, 0},  // half of ß is no match
        {"MÜLLER", "ü", 1, Compare::Text, 2},
        {"abc", "", 2, Compare::Binary, 2},
        {"abc", "", 4, Compare::Binary, 0},
        {"", "", 1, Compare::Binary, 0},
        {"abc", "abcd", 1, Compare::Binary, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(instr(c.text, c.sought, c.start, c.compare), c.found) << c.text << " / " << c.sought;
    }
    EXPECT_EQ(instr("x@y", "@"), 2u);
    EXPECT_EQ(instr("X@Y", "y", Compare::Text), 3u);
    // A start of 0 is an error, unlike a start past the end, which just finds nothing.
    EXPECT_EQ(errorOf([] { instr("abc", "b", 0); }), err::InvalidCall);
}

TEST(Text, ReplaceAndSpace) {
    EXPECT_EQ(replaceAll("a|b||c", "|", ""), "abc");
    // After the first "aa" is replaced, the search resumes past it, so matches never overlap and
    // one a remains.
    EXPECT_EQ(replaceAll("aaa", "aa", "b"), "ba");
    EXPECT_EQ(replaceAll("O'Neil", "'", "''"), "O''Neil");
    EXPECT_EQ(replaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(space(3), "   ");
    EXPECT_EQ(space(0), "");
}

TEST(Text, IllFormedTextIsKeptAndCountedNotFatal) {
    // Mixes ill-formed sequences with valid letters and a trailing space; every function must
    // return each ill-formed sequence unchanged.
    const std::string bad = std::string("a\xC3") + "b\xFF\xFE" + "ü\xED\xA0\x80 ";
    EXPECT_EQ(ucase(bad), std::string("A\xC3") + "B\xFF\xFE" + "Ü\xED\xA0\x80 ");
    EXPECT_EQ(trim(bad), bad.substr(0, bad.size() - 1));
    EXPECT_EQ(length(std::string("a\xC3")), 2u);
    EXPECT_EQ(mid(bad, 2, 1), "\xC3");
    EXPECT_EQ(instr(bad, "ü", Compare::Text), 6u);
    EXPECT_TRUE(equalsNoCase(bad, ucase(bad)));
    // Every prefix, including cuts in the middle of a multi-byte sequence, must give consistent
    // counts, and instr and lcase must not raise.
    for (std::size_t n = 0; n <= bad.size(); ++n) {
        const std::string cut = bad.substr(0, n);
        EXPECT_LE(length(cut), cut.size());
        EXPECT_EQ(left(cut, length(cut)) , cut);
        EXPECT_EQ(right(cut, 1).empty(), cut.empty());
        instr(cut, "\xA0", 1, Compare::Text);
        lcase(cut);
    }
}

}  // namespace
