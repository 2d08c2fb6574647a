// Text compares without regard to case (Unicode) and to trailing blanks, in every place SQL compares.
#include "platform/dao/dao.h"
#include "platform/dao/detail/jet_functions.h"
#include "platform/dao/tests/temp_folder.h"
#include "platform/runtime/text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using dao::testing::TempFolder;
using runtime::Variant;

// order is the expected sign of compareJetText(a, b): -1, 0 or 1.
struct CompareCase {
    const char* a;
    const char* b;
    int order;
};

std::ostream& operator<<(std::ostream& out, const CompareCase& c) { return out << c.a << " vs " << c.b; }

class JetTextCompare : public ::testing::TestWithParam<CompareCase> {};

// Each case is checked in both directions, so swapping the arguments must negate the result.
TEST_P(JetTextCompare, OrdersAsTheEngineDid) {
    const auto& c = GetParam();
    EXPECT_EQ(dao::detail::compareJetText(c.a, c.b), c.order) << c.a << " vs " << c.b;
    EXPECT_EQ(dao::detail::compareJetText(c.b, c.a), -c.order) << c.b << " vs " << c.a;
}

// Case is ignored (ü against Ü), and ß equals SS. Trailing blanks are ignored, including a
// no-break space, but a leading one is not. ë differs from e and sorts after it. The padded pairs
// repeat the Unicode cases past ten identical characters.
INSTANTIATE_TEST_SUITE_P(Texts, JetTextCompare,
                         ::testing::Values(CompareCase{"abc", "ABC", 0}, CompareCase{"abc", "abc   ", 0},
                                           CompareCase{"Müller", "MÜLLER", 0}, CompareCase{"Müller ", "müller", 0},
                                           CompareCase{"straße", "STRASSE", 0}, CompareCase{"abc", "abd", -1},
                                           CompareCase{"ab", "abc", -1}, CompareCase{" abc", "abc", -1},
                                           CompareCase{"Zoë", "zoe", 1}, CompareCase{"", "   ", 0},
                                           CompareCase{"a\u00A0", "A", 0},
                                           // Long keys alike for their first words, then not.
                                           CompareCase{"ENTRY00000000000012", "entry00000000000013", -1},
                                           CompareCase{"abcdefgh", "ABCDEFGHi", -1},
                                           CompareCase{"ABCDEFGHIJKLMNOP  ", "abcdefghijklmnop", 0},
                                           CompareCase{"0000000000Müller", "0000000000MÜLLER", 0},
                                           CompareCase{"0000000000Zoë", "0000000000zoe", 1}));

// One LIKE case: whether text matches pattern.
struct LikeCase {
    const char* text;
    const char* pattern;
    bool matches;
};

std::ostream& operator<<(std::ostream& out, const LikeCase& c) { return out << c.text << " like " << c.pattern; }

class JetLike : public ::testing::TestWithParam<LikeCase> {};

TEST_P(JetLike, MatchesAsTheEngineDid) {
    const auto& c = GetParam();
    EXPECT_EQ(dao::detail::jetLike(c.text, c.pattern), c.matches) << c.text << " like " << c.pattern;
}

// * matches any run and ? one character, # one digit, [a-c] a range and [!a-c] its complement. [*]
// stands for a literal star. An unclosed "[" is an ordinary character. "[a-c]]" is a class
// followed by a literal ]. Trailing blanks in the text are ignored, and an empty pattern does not
// match "x".
INSTANTIATE_TEST_SUITE_P(
    Patterns, JetLike,
    ::testing::Values(LikeCase{"Acme Ltd", "acme*", true}, LikeCase{"Acme Ltd", "*LTD", true},
                      LikeCase{"Acme Ltd", "*me L*", true}, LikeCase{"Acme", "Ac?e", true},
                      LikeCase{"Acme", "Ac?", false}, LikeCase{"R2D2", "R#D#", true}, LikeCase{"RXD2", "R#D#", false},
                      LikeCase{"b", "[a-c]", true}, LikeCase{"d", "[a-c]", false}, LikeCase{"d", "[!a-c]", true},
                      LikeCase{"a*b", "a[*]b", true}, LikeCase{"axb", "a[*]b", false},
                      LikeCase{"MÜLLER", "mül*", true}, LikeCase{"abc   ", "abc", true}, LikeCase{"", "*", true},
                      LikeCase{"x", "", false}, LikeCase{"abcabc", "*bc*bc", true}, LikeCase{"ab", "*abc", false},
                      LikeCase{"abc", "a*?c", true}, LikeCase{"ac", "a*?c", false}, LikeCase{"abbc", "a*?c", true}, LikeCase{"ab", "[a*", false},
                      LikeCase{"[ab", "[a*", true}, LikeCase{"b]", "[a-c]]", true}, LikeCase{"a1b", "*#[b]", true}));

struct LongLikeCase {
    std::string text;
    std::string pattern;
    bool matches;
};

// Returns piece joined times over; zero times gives an empty string.
std::string repeated(const std::string& piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// Long texts against long patterns finish: a matcher that backtracks at every * or reads a class
// anew at every [ would not end within the test's time.
TEST(JetLikeLong, FinishesOnLongTextsAndPatterns) {
    // The text is 200000 a's. The "*" + a's + "b" pattern fails only because no b exists. The run
    // of unclosed "[a" fails because those brackets are read as literal characters. 200000 ? marks
    // match exactly 200000 characters.
    const std::string text = repeated("a", 200000);
    const LongLikeCase cases[] = {{text, repeated("*a", 100000), true},
                                  {text, "*" + repeated("a", 100000) + "b", false},
                                  {text, repeated("[a", 100000), false},
                                  {text, repeated("*a", 50000) + "*", true},
                                  {text, repeated("?", 200000), true}};
    for (const auto& c : cases)
        EXPECT_EQ(dao::detail::jetLike(c.text, c.pattern), c.matches) << c.pattern.substr(0, 20);
}

// Contact rows 1 and 2 differ only in case and trailing blanks ('Müller', 'MÜLLER  '), and so do
// their AccountIds ('a1', 'A1 '). The index on Contact is what the plan test looks for.
class SqlTextCompare : public ::testing::Test {
protected:
    TempFolder folder;
    dao::DatabasePtr db;

    void SetUp() override {
        db = dao::CreateDatabase(folder / "test.mdb", ";pwd =Secret7");
        db->Execute("CREATE TABLE QMCONTACT (ContactId TEXT(255), Contact TEXT(255), AccountId TEXT(255))");
        db->Execute("CREATE TABLE QMACCOUNT (AccountId TEXT(255), Account TEXT(255))");
        db->Execute("CREATE INDEX ContactName ON QMCONTACT (Contact)");
        db->Execute("insert into QMCONTACT values ('1', 'Müller', 'a1')");
        db->Execute("insert into QMCONTACT values ('2', 'MÜLLER  ', 'A1 ')");
        db->Execute("insert into QMCONTACT values ('3', 'Meyer', 'A2')");
        db->Execute("insert into QMCONTACT values ('4', 'adams', 'A2')");
        db->Execute("insert into QMACCOUNT values ('A1', 'Acme')");
        db->Execute("insert into QMACCOUNT values ('A2', 'Brick')");
    }

    // The row count of a snapshot of the statement.
    long count(const std::string& sql) { return db->CreateSnapshot(sql)->RecordCount(); }
};

// 'müller' finds rows 1 and 2, while 'MULLER' without the umlaut finds none. <> leaves Meyer and
// adams. Between 'a' and 'b' finds only adams.
TEST_F(SqlTextCompare, EqualsAndNotEqualsIgnoreCaseAndTrailingBlanks) {
    EXPECT_EQ(count("Select * from QMCONTACT where Contact = 'müller'"), 2);
    EXPECT_EQ(count("Select * from QMCONTACT where Contact = 'MULLER'"), 0);
    EXPECT_EQ(count("Select * from QMCONTACT where Contact <> 'Müller '"), 2);
    EXPECT_EQ(count("Select * from QMCONTACT where 'MÜLLER' = Contact"), 2);
    EXPECT_EQ(count("Select * from QMCONTACT where UCase(Trim(Contact)) = 'müller'"), 2);
    EXPECT_EQ(count("Select * from QMCONTACT where Contact in ('MÜLLER', 'meyer')"), 3);
    EXPECT_EQ(count("Select * from QMCONTACT where Contact like 'MÜ*'"), 2);
    EXPECT_EQ(count("Select * from QMCONTACT where Contact between 'a' and 'b'"), 1);
}

// 'a1' and 'A1 ' both join to A1, which is Acme, giving 2 rows. Grouping folds the two Müllers
// into one, giving 3 groups. The group's text may come from either spelling, so the last name is
// compared loosely.
TEST_F(SqlTextCompare, JoinsGroupsAndOrderIgnoreCaseAndTrailingBlanks) {
    EXPECT_EQ(count("Select * from QMCONTACT, QMACCOUNT where QMCONTACT.AccountId = QMACCOUNT.AccountId and "
                    "QMACCOUNT.Account = 'acme'"),
              2);
    auto groups = db->CreateSnapshot("Select Contact, count(*) as n from QMCONTACT group by Contact order by Contact");
    EXPECT_EQ(groups->RecordCount(), 3);
    std::vector<std::string> names;
    for (; !groups->Eof(); groups->MoveNext()) names.push_back(groups->Fields()[0].Value().asString());
    EXPECT_EQ(names.front(), "adams");
    EXPECT_TRUE(runtime::equalsNoCase(runtime::rtrim(names.back()), "müller")) << names.back();
    // Sorted descending by Contact, the two Müllers tie and come first. ContactId breaks the tie,
    // so '1' leads.
    auto ordered = db->CreateSnapshot("Select ContactId from QMCONTACT order by Contact desc, ContactId");
    EXPECT_EQ(ordered->Fields()[0].Value(), Variant("1"));
}

// The first plan line must name the index ContactName, both for the equality test and for the LIKE
// prefix test.
TEST_F(SqlTextCompare, AnIndexOnATextColumnServesEqualityAndPrefixSearches) {
    auto equal = db->QueryPlan("Select * from QMCONTACT where Contact = 'müller'");
    ASSERT_FALSE(equal.empty());
    EXPECT_NE(equal[0].find("INDEX ContactName"), std::string::npos) << equal[0];
    auto prefix = db->QueryPlan("Select * from QMCONTACT where Contact like 'mü*'");
    ASSERT_FALSE(prefix.empty());
    EXPECT_NE(prefix[0].find("INDEX ContactName"), std::string::npos) << prefix[0];
}

}  // namespace
