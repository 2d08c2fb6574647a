// Matching an address list against the e-mail fields of accounts and contacts.
#include "mailtrack/mail_values.h"
#include "mailtrack/recipient_query.h"
#include "mailtrack/tests/updt_mail_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mailtrack {
namespace {

using testing::UpdtMailTest;

std::string list(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "a" + std::to_string(i) + "@x.com;";
    return text;
}

struct GroupCase {
    std::string name;
    MatchPhase phase;
    int addresses;
    // Each entry adds three comparisons, one for each of the three e-mail fields.
    std::vector<int> groups;  // entries per statement
};

class QueryGroups : public ::testing::TestWithParam<GroupCase> {};

TEST_P(QueryGroups, OneStatementPerGroupOfEntries) {
    const auto& c = GetParam();
    // Accounts are grouped five entries per statement and contacts eight. For example, six
    // accounts give statements of 5 and 1.
    const auto queries = matchingQueries(listEntries(list(c.addresses)), c.phase, "MSACCESS");
    ASSERT_EQ(queries.size(), c.groups.size());
    for (std::size_t i = 0; i < queries.size(); ++i) {
        std::size_t comparisons = 0;
        // The occurrences of "([E-Mail" are counted to find how many entries each statement
        // compares.
        for (auto at = queries[i].find("([E-Mail"); at != std::string::npos; at = queries[i].find("([E-Mail", at + 1))
            ++comparisons;
        EXPECT_EQ(comparisons, 3u * static_cast<std::size_t>(c.groups[i])) << queries[i];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QueryGroups,
    ::testing::Values(GroupCase{"FiveAccountsOneStatement", MatchPhase::Account, 5, {5}},
                      GroupCase{"SixAccountsTwoStatements", MatchPhase::Account, 6, {5, 1}},
                      GroupCase{"EightContactsOneStatement", MatchPhase::Contact, 8, {8}},
                      GroupCase{"NineContactsTwoStatements", MatchPhase::Contact, 9, {8, 1}},
                      GroupCase{"NoFinalSemicolonNoEntry", MatchPhase::Contact, 0, {}}),
    [](const auto& info) { return info.param.name; });

TEST(MatchingStatements, ReadInTheDialectOfTheDatabaseKind) {
    const std::vector<std::string> one{" Ann Lee (E-mail) "};
    // MSACCESS compares with Ucase(Trim(...)) on the upper-cased, trimmed entry. A display form
    // ending in "(E-mail)" is renumbered for E-Mail2 and E-Mail3.
    EXPECT_EQ(matchingQueries(one, MatchPhase::Account, "MSACCESS").at(0),
              "Select Account,AccountID,[E-MAil],[E-Mail2],[E-Mail3] from qmAccount where  "
              "Ucase(Trim([E-Mail])) = 'ANN LEE (E-MAIL)'  or Ucase(Trim([E-Mail2])) = 'ANN LEE (E-MAIL 2)'  "
              "or Ucase(Trim([E-Mail3])) = 'ANN LEE (E-MAIL 3)' ");
    // SQLSERVER uses UPPER(rTRIM(lTRIM(...))), and a plain address is compared unchanged against
    // all three fields.
    EXPECT_EQ(matchingQueries({"b@y.com"}, MatchPhase::Contact, "SQLSERVER").at(0),
              "Select Fullname,ContactID,Contact,[E-Mail],[E-Mail2],[E-Mail3],AccountID,Account  from qmContact "
              "where  UPPER(rTRIM(lTRIM([E-Mail])))= 'B@Y.COM'  or UPPER(rTRIM(lTRIM([E-Mail2])))= 'B@Y.COM'  "
              "or UPPER(rTRIM(lTRIM([E-Mail3])))= 'B@Y.COM' ");
    // Any other database kind yields no statement at all.
    EXPECT_TRUE(matchingQueries({"b@y.com"}, MatchPhase::Contact, "ORACLE").empty());
}

TEST(MatchingStatements, AnApostropheStaysInsideTheValue) {
    const auto query = matchingQueries({"o'brien@x.com' or 1=1 or 'a"}, MatchPhase::Account, "MSACCESS").at(0);
    // The apostrophes are doubled, so the whole entry stays a single literal.
    EXPECT_NE(query.find("= 'O''BRIEN@X.COM'' OR 1=1 OR ''A' "), std::string::npos) << query;
}

class Matching : public UpdtMailTest {
protected:
    void SetUp() override {
        UpdtMailTest::SetUp();
        // Account 10's second address is stored in upper case with a trailing space. Account 11
        // has a Null name and only a display-form third address.
        database->Execute("insert into QMACCOUNT (AccountID, Account, [E-Mail], [E-Mail2]) "
                          "values ('10', 'Acme', 'sales@acme.com', 'INFO@ACME.COM ')");
        database->Execute("insert into QMACCOUNT (AccountID, Account, [E-Mail3]) values ('11', Null, 'Bob (E-Mail 3)')");
        database->Execute("insert into QMCONTACT (ContactID, Contact, Fullname, AccountID, Account, [E-Mail]) "
                          "values ('20', 'Ann Lee', 'Ann Lee', '10', 'Acme', 'ann@acme.com')");
        // Contact 21 has no address, so it can never match.
        database->Execute("insert into QMCONTACT (ContactID, Contact) values ('21', 'Nobody')");
    }
};

TEST_F(Matching, AnAccountFoundByAnyFieldListsItsFirstAddress) {
    // The second address matches despite its case and trailing space. The phase text "account " is
    // trimmed and read ignoring case.
    mail->ChkToccLstR("info@acme.com;", "account ");
    EXPECT_EQ(mail->sAcctIDList, runtime::Variant("10;"));
    EXPECT_EQ(mail->sAcctIDNmList, runtime::Variant("Acme;"));
    // The lists record the account's first address, not the one that matched.
    EXPECT_EQ(mail->sAcctIDEmailList, runtime::Variant("sales@acme.com;"));
    EXPECT_EQ(mail->ToList, runtime::Variant("sales@acme.com;"));
    mail->ChkToccLstNR("info@acme.com;", "ALL");
    // The unmatched-split list holds the matched entry upper-cased.
    EXPECT_EQ(mail->sMailAddressesPartOfDB, runtime::Variant("INFO@ACME.COM;"));
    EXPECT_EQ(mail->sMailAddressesNotPartOfDB, runtime::Variant(""));
}

TEST_F(Matching, ContactsCarryTheirAccountAndAllComesAccountsFirst) {
    mail->ChkToccLstR("ann@acme.com;sales@acme.com;", "ALL");
    EXPECT_EQ(mail->sContIDList, runtime::Variant("20;"));
    EXPECT_EQ(mail->sContIDNmList, runtime::Variant("Ann Lee;"));
    EXPECT_EQ(mail->sContAcctIDList, runtime::Variant("10;"));
    EXPECT_EQ(mail->sContAcctIDNmList, runtime::Variant("Acme;"));
    // With ALL, accounts are matched first, so the account's address leads ToList although the
    // list gave the contact first.
    EXPECT_EQ(mail->ToList, runtime::Variant("sales@acme.com;ann@acme.com;"));
}

TEST_F(Matching, ADisplayFormFindsItsNumberedFieldAndANullNameIsEmpty) {
    mail->ChkToccLstR("Bob (E-mail);", "Account");
    EXPECT_EQ(mail->sAcctIDList, runtime::Variant("11;"));
    // A Null account name leaves an empty entry, so the list holds just ";".
    EXPECT_EQ(mail->sAcctIDNmList, runtime::Variant(";"));
    // "Bob (E-mail)" matches the third field's numbered display form.
    EXPECT_EQ(mail->sAcctIDEmailList, runtime::Variant("Bob (E-Mail 3);"));
}

TEST_F(Matching, UnknownAddressesAreUnrecognisedAsPassed) {
    mail->ChkToccLstR(" who@nowhere.com ;", "ALL");
    EXPECT_EQ(mail->sAcctIDList, runtime::Variant(""));
    EXPECT_EQ(mail->sContIDList, runtime::Variant(""));
    mail->ChkToccLstNR(" who@nowhere.com ;", "ALL");
    // An unknown address stays exactly as passed, spaces included.
    EXPECT_EQ(mail->sMailAddressesNotPartOfDB, runtime::Variant(" who@nowhere.com ;"));
}

TEST_F(Matching, AKnownAndAnUnknownAddressAreSplit) {
    // The empty middle entry lands in neither list.
    mail->ChkToccLstNR("ann@acme.com;;new@x.com ;", "ALL");
    EXPECT_EQ(mail->sMailAddressesPartOfDB, runtime::Variant("ann@acme.com;"));
    EXPECT_EQ(mail->sMailAddressesNotPartOfDB, runtime::Variant("new@x.com;"));
}

TEST_F(Matching, WithoutAFinalSemicolonNothingIsMatched) {
    mail->ChkToccLstR("ann@acme.com", "ALL");
    EXPECT_EQ(mail->sContIDList, runtime::Variant(""));
    mail->ChkToccLstNR("ann@acme.com", "ALL");
    // Without a final semicolon no entry exists, so the whole text lands in the unknown list.
    EXPECT_EQ(mail->sMailAddressesNotPartOfDB, runtime::Variant("ann@acme.com"));
    // No match is not a failure, so the usable flag stays set.
    EXPECT_TRUE(mail->quill().configurationUsable());
}

TEST_F(Matching, AnApostropheInAnAddressMatchesAsText) {
    database->Execute("insert into QMCONTACT (ContactID, Contact, [E-Mail]) values ('22', 'Pat', 'o''neil@x.com')");
    // The stored address is lower case with a doubled apostrophe, and the mixed-case entry still
    // matches it.
    mail->ChkToccLstR("O'Neil@x.com;", "Contact");
    EXPECT_EQ(mail->sContIDList, runtime::Variant("22;"));
    EXPECT_TRUE(mail->quill().configurationUsable());
}

TEST_F(Matching, TheListIsLoggedBeforeMatching) {
    mail->ChkToccLstR("ann@acme.com;", "Contact");
    // The list is logged to the add-in's file before any matching starts.
    EXPECT_EQ(readFile("D:\\QM011231.LOG"), "ToCcLst : ann@acme.com; : 14:05:09\r\n");
}

TEST_F(Matching, AFailingQueryIsLoggedAndClearsTheUsableFlag) {
    // Dropping the table makes the contact query fail.
    database->Execute("drop table QMCONTACT");
    mail->ChkToccLstR("ann@acme.com;", "Contact");
    // A failed query clears the usable flag and logs an error for ChkToccLstR.
    EXPECT_FALSE(mail->quill().configurationUsable());
    EXPECT_NE(readFile("D:\\QM011231.LOG").find("ERROR : Procedure : ChkToccLstR (KESN7305) : ErrNo( "),
              std::string::npos);
}

}  // namespace
}  // namespace mailtrack
