// The data components over an installed database: choosing fields, filtering by condition texts,
// stepping, the reported errors, the user-defined field definitions and the two collections.
#include "datacomp/masters.h"
#include "datacomp/user_def_flds.h"
#include "dialogs/searchdlg/tests/search_fixture.h"

#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/ui/message_box.h"
#include "testkit/error_of.h"

#include <gtest/gtest.h>

namespace datacomp {
namespace {

// The fixture adds four accounts, and Cedar Ltd's IsSynchronised is "0". Masters connects only
// after the rows exist.
class RecordSets : public searchdlg::testing::SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        addAccount("1001", "Birch Ltd", {{"E-mail", "info@birch.test"}, {"BusinessTelephoneNumber", "555-1"}});
        addAccount("1002", "Alder Ltd", {{"Country/Region", "Ireland"}});
        addAccount("1003", "Cedar Ltd", {{"IsSynchronised", "0"}});
        addAccount("1004", "O'Neil Ltd");
        masters.MyConnection();
    }
    void TearDown() override {
        desktop.user().verifyDone();
        SearchTest::TearDown();
    }
    // walk reads the property from each row and moves on until eof, so it uses the set up.
    // Afterwards the set stands past its last row.
    std::vector<std::string> walk(RecordSet& set, const char* property) {
        std::vector<std::string> seen;
        for (; !set.eof(); set.MoveNext()) seen.push_back(runtime::textOrEmpty(set.field(property)));
        return seen;
    }
    static std::vector<std::string> codes(const RecordSet& set) {
        std::vector<std::string> seen;
        // Each error is written as "code description/source". That is why the expected texts show
        // the description's trailing space before the slash.
        for (const auto& error : set.errors()) seen.push_back(error.code + " " + error.description + "/" + error.source);
        return seen;
    }

    Masters masters;
};

// The order Alder, Birch, O'Neil follows the account name, and Cedar is absent because it is not
// synchronised. BusinessTelePhoneNumber is chosen in a different case and still fills
// BusinessPhone.
TEST_F(RecordSets, AnEmptyFilterListsTheSynchronisedAccountsByNameAndMovingPastTheLastEmptiesTheFields) {
    auto accounts = masters.accounts();
    accounts->ChooseFields("AccountId,Account,BusinessTelePhoneNumber,Email");
    accounts->Filter();
    EXPECT_EQ(accounts->field("Account").asString(), "Alder Ltd");
    EXPECT_EQ(walk(*accounts, "Account"), (std::vector<std::string>{"Alder Ltd", "Birch Ltd", "O'Neil Ltd"}));
    EXPECT_TRUE(accounts->eof());
    EXPECT_EQ(accounts->field("AccountId").asString(), "");
    accounts->Filter("account = 'birch ltd'");
    EXPECT_EQ(accounts->field("BusinessPhone").asString(), "555-1") << "filled from BusinessTelephoneNumber";
    EXPECT_EQ(accounts->field("Email").asString(), "info@birch.test");
    EXPECT_EQ(accounts->field("Department").asString(), "") << "a field not chosen stays empty";
    EXPECT_TRUE(codes(*accounts).empty());
}

TEST_F(RecordSets, ConditionsReachTheirColumnsAndValuesStayLiterals) {
    auto accounts = masters.accounts();
    accounts->ChooseFields("Account,CountryRegion");
    const struct {
        std::string condition;
        std::vector<std::string> found;
    } cases[] = {
        {"Email = 'INFO@birch.test' or Account like 'Al*'", {"Alder Ltd", "Birch Ltd"}},
        {"CountryRegion = 'ireland'", {"Alder Ltd"}},
        {"Account = 'O''Neil Ltd'", {"O'Neil Ltd"}},
        {"Account like 'Ce*'", {}},
        {"AccountID ='1002' ", {"Alder Ltd"}},
    };
    for (const auto& c : cases) {
        accounts->Filter(c.condition);
        EXPECT_EQ(walk(*accounts, "Account"), c.found) << c.condition;
    }
    // The statement shows the caller's condition in parentheses, followed by "and IsSynchronised =
    // '1'". An "or" inside it therefore cannot reach unsynchronised rows.
    accounts->Filter("Email = 'x' or Account like 'A*'");
    EXPECT_NE(accounts->statement().find("([E-MAIL] = 'X' OR ACCOUNT LIKE 'A*') and IsSynchronised = '1'"),
              std::string::npos)
        << accounts->statement();
}

// Each refused text is expected to show one "Invalid Sql" box with only OK. Afterwards Birch Ltd
// is still the current row, so the earlier result survives.
TEST_F(RecordSets, AnUnreadableConditionIsInvalidSqlAndThePreviousResultStays) {
    auto accounts = masters.accounts();
    accounts->ChooseFields("Account");
    accounts->Filter("Account like 'B*'");
    for (const std::string text : {"Account = 'x' or 1=1; delete from QMACCOUNT", "Account", "Nosuchfield = 'x'"}) {
        desktop.user().expectBox({.text = "Invalid Sql", .answer = ui::vbOK, .caption = {}, .buttons = ui::vbOKOnly});
        accounts->Filter(text);
        EXPECT_EQ(accounts->field("Account").asString(), "Birch Ltd") << text;
    }
    // All three rows are still listed afterwards, so the text holding a delete never ran.
    accounts->Filter();
    EXPECT_EQ(walk(*accounts, "Account").size(), 3u) << "no row was lost";
}

// Filtering before ChooseFields reports 1004. Nosuch is skipped without a report while Account is
// known, but a list of only unknown names reports 1005.
TEST_F(RecordSets, UnknownFieldsAreSkippedOnlyUnknownOnesAndFilteringFirstAreReported) {
    auto accounts = masters.accounts();
    accounts->Filter("Account like 'B*'");
    accounts->ChooseFields("Account,Nosuch");
    accounts->Filter();
    EXPECT_EQ(accounts->field("Account").asString(), "Alder Ltd");
    accounts->ChooseFields("Nosuch, Other");
    EXPECT_EQ(codes(*accounts), (std::vector<std::string>{"1004 ChooseFields before Filtering /VIZIDAVIVA",
                                                          "1005 Invalid Field in ChooseFields /VIZIDAVIVA"}));
    accounts->Filter();
    // No field is chosen after the failed list, so Filter adds 1004 again and the count becomes
    // three.
    EXPECT_EQ(codes(*accounts).size(), 3u) << "no chosen field: filtering reports 1004 again";
    // Positions count from 1, so 2 reaches the second error, 1005, through invoke rather than the
    // C++ accessor.
    std::vector<runtime::Variant> second{runtime::Variant(std::int64_t{2})};
    EXPECT_EQ(accounts->getProperty("ErrorDescription").asObject()->invoke("Item", second).asString(),
              "Invalid Field in ChooseFields ");
    EXPECT_EQ(runtime::toLong(accounts->getProperty("ErrorSource").asObject()->getProperty("Count")), 3);
    EXPECT_EQ(accounts->field("Account").asString(), "Alder Ltd") << "the result before stays";
}

// An empty list chooses every contact field. OfficeLocationPOBox and MobilePhone are filled from
// columns spelt differently.
TEST_F(RecordSets, AllFieldsOfTheOwnTypeWhenNoneAreNamedAndOpportunitiesAreNotLimitedToSynchronisedRows) {
    auto contacts = masters.contacts();
    addContact("2001", "Ann", "Lee", "1001", {{"OfficeLocationPostOficeBox", "PO 9"}, {"MobileTelephoneNumber", "07"}});
    contacts->ChooseFields("");
    contacts->Filter("FirstName = 'ann'");
    EXPECT_EQ(contacts->field("Contact").asString(), "Ann Lee");
    EXPECT_EQ(contacts->field("OfficeLocationPOBox").asString(), "PO 9");
    EXPECT_EQ(contacts->field("MobilePhone").asString(), "07");
    // The opportunity belongs to Cedar Ltd, the unsynchronised account, and is still listed. Its
    // CurrencyType comes from the Currency column.
    database->Execute("insert into QMOPPORTUNITY (Opportunityid, Opportunity, Accountid, Account, Currency) values "
                      "('3001', 'Roof', '1003', 'Cedar Ltd', 'EUR')");
    auto opportunities = masters.opportunities();
    opportunities->ChooseFields("Opportunity,CurrencyType");
    opportunities->Filter();
    EXPECT_EQ(opportunities->field("Opportunity").asString(), "Roof");
    EXPECT_EQ(opportunities->field("CurrencyType").asString(), "EUR");
}

// UDX1 is skipped because its third character is not '0'. UD03's "region" matches "Region "
// regardless of case and trailing space, so reading stops there and UD04 is never added.
TEST_F(RecordSets, UserDefinedFieldsAreTheRowsWithZeroAsThirdCharacterUpToTheFirstDuplicateName) {
    for (const auto& [name, display] : std::vector<std::pair<std::string, std::string>>{
             {"UD01", "Region "}, {"UDX1", "Skipped"}, {"UD02", "Size"}, {"UD03", "region"}, {"UD04", "Late"}}) {
        database->Execute("insert into QMFIELD (Type, FieldName, XRDBFL, XRFLNM, XRFLTP, XRFLEN) values ('Account', " +
                          db::sqlText(name) + ", 'X" + name + "', " + db::sqlText(display) + ", 'T', '20')");
    }
    // A new Masters connects after the inserts, so it reads the inserted definitions.
    Masters fresh;
    fresh.MyConnection();
    const auto& fields = *fresh.accounts()->UserDefField();
    ASSERT_EQ(fields.Count(), 2);
    // Accounts take the code from XRDBFL, so UD01's code is XUD01.
    EXPECT_EQ(fields.Item("REGION")->sFieldCode.asString(), "XUD01");
    EXPECT_EQ(fields.Item(2)->sFieldName.asString(), "Size");
    EXPECT_EQ(testkit::errorOf([&] { fields.Item("Late"); }), runtime::err::InvalidCall);
}

// A code of one space counts as empty: RetrieveNotes returns "" and Notes stays "kept".
TEST_F(RecordSets, NotesOfAnEmptyCodeAreEmptyAndLeaveNotesAsTheyWere) {
    auto accounts = masters.accounts();
    accounts->Notes = "kept";
    EXPECT_EQ(accounts->RetrieveNotes(" "), "");
    EXPECT_EQ(accounts->Notes, "kept");
}

// Both accessors and the Contacts property hand back the one stored object each time. Forty-five
// a's between spaces are trimmed, then cut to forty.
TEST_F(RecordSets, MastersKeepsOneObjectOfEachKindAndNamesAreCutToForty) {
    EXPECT_EQ(masters.accounts(), masters.accounts());
    EXPECT_EQ(masters.getProperty("Contacts").asObject(), masters.contacts());
    masters.accounts()->setAccountName("  " + std::string(45, 'a') + " ");
    EXPECT_EQ(masters.accounts()->AccountName(), std::string(40, 'a'));
}

// For a row, an unknown key or position gives nullptr. "CITY" clashes with "City" because keys
// ignore case, and deleting position 1 moves City up to it.
TEST(RowCollections, UnknownKeysDuplicatesInAnyCaseAndDeletingByPosition) {
    OVUserDefFlds row;
    row.Add("Account", "Birch");
    row.Add("City", "Cork");
    EXPECT_EQ(row.Item("ACCOUNT")->sFieldValue.asString(), "Birch");
    EXPECT_EQ(row.Item("Nosuch"), nullptr);
    EXPECT_EQ(row.Item(3), nullptr);
    EXPECT_EQ(testkit::errorOf([&] { row.Add("CITY", "x"); }), runtime::err::DuplicateKey);
    row.Delete(1);
    EXPECT_EQ(row.Item(1)->sFieldName.asString(), "City");
    // Definitions are keyed by the sixth argument, so "REGION" clashes with "Region". An unknown
    // key raises instead of giving nullptr.
    OVoutlUserDefFlds definitions;
    definitions.Add("C1", "Region", {}, "T", "20", "Region");
    EXPECT_EQ(testkit::errorOf([&] { definitions.Item("Nosuch"); }), runtime::err::InvalidCall);
    EXPECT_EQ(testkit::errorOf([&] { definitions.Add("C2", "x", {}, {}, {}, "REGION"); }), runtime::err::DuplicateKey);
}

}  // namespace
}  // namespace datacomp
