// The edge cases of the tables and the engine that the callers rely on.
#include "db/sql_text.h"
#include "db/tests/fresh_database.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/jet_errors.h"
#include "testkit/error_of.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using db::testing::FreshDatabase;
using runtime::Variant;
using testkit::errorOf;
namespace err = runtime::err;

// gtest builds a new fixture for each test, so every test starts from its own fresh database
// holding only the counter and QMFIELD rows.
class EdgeCases : public ::testing::Test {
protected:
    FreshDatabase database;
};

// A criterion that matches nothing gives an empty set that is at Eof, with a record count of 0.
TEST_F(EdgeCases, AMissingRowIsEofAndReadingItIsNoCurrentRecord) {
    auto rs = database->CreateDynaset("select * from QMACCOUNT where AccountID = '9999'");
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(rs->RecordCount(), 0);
    // With no current record, reading a field, editing and moving on each raise NoCurrentRecord
    // rather than giving a default.
    EXPECT_EQ(errorOf([&] { rs->Fields()["Account"].Value(); }), err::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->Edit(); }), err::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->MoveNext(); }), err::NoCurrentRecord);
    // A caller that goes on after 3021 finds the database as it was.
    EXPECT_EQ(database->CreateSnapshot("Select * from QMACCOUNT")->RecordCount(), 0);
}

TEST_F(EdgeCases, MailIdIsANumberComparedWithoutQuotes) {
    // The always-false criterion opens the table for adding without loading any row.
    auto add = database->CreateDynaset("Select * from QMAudit where 1 = 2");
    add->AddNew();
    add->Fields()["EntryId"] = "M1";
    add->Fields()["Type"] = "MAIL";
    add->Fields()["MailID"] = "1045";  // the mail code arrives as text and is kept as a number
    add->Update();
    auto rs = database->CreateSnapshot("Select MailID from qmAudit where MailID = 1045 and type = 'MAIL'");
    ASSERT_EQ(rs->RecordCount(), 1);
    // The stored value reads back as the double 1045.0, since MailID is created as DOUBLE.
    EXPECT_EQ(rs->Fields()["MailID"].Value(), Variant(1045.0));
    // Quoting the number, or leaving a Text field's value unquoted, both raise a type mismatch, so
    // the quoting must match the field's kind.
    EXPECT_EQ(errorOf([&] { database->CreateSnapshot("Select MailID from qmAudit where MailID = '1045'"); }),
              err::DataTypeMismatchInCriteria);
    EXPECT_EQ(errorOf([&] { database->CreateSnapshot("Select * from QMAUDIT where EntryId = 1045"); }),
              err::DataTypeMismatchInCriteria);
}

TEST_F(EdgeCases, EachTableHasItsOwnSpellingOfTheOfficePostOfficeBox) {
    database->Execute("insert into QMACCOUNT (AccountId, OfficeLocationPostOfficeBox) values ('1', 'PO 12')");
    database->Execute("insert into QMCONTACT (ContactId, OfficeLocationPostOficeBox) values ('2', 'PO 34')");
    auto account = database->CreateDynaset("select * from QMACCOUNT where AccountID = '1'");
    auto contact = database->CreateDynaset("select * from QMCONTACT where ContactID = '2'");
    EXPECT_EQ(account->Fields()["OfficeLocationPostOfficeBox"].Value(), Variant("PO 12"));
    EXPECT_EQ(contact->Fields()["OfficeLocationPostOficeBox"].Value(), Variant("PO 34"));
    // Each table lacks the other's spelling, so indexing its field collection by that spelling
    // raises ItemNotFoundInCollection.
    EXPECT_EQ(errorOf([&] { account->Fields()["OfficeLocationPostOficeBox"]; }), err::ItemNotFoundInCollection);
    EXPECT_EQ(errorOf([&] { contact->Fields()["OfficeLocationPostOfficeBox"]; }), err::ItemNotFoundInCollection);
    // In a statement an unknown column name is taken as a parameter, so the error is
    // TooFewParameters, not a missing field.
    EXPECT_EQ(errorOf([&] { database->CreateSnapshot("Select OfficeLocationPostOfficeBox from QMCONTACT"); }),
              err::TooFewParameters);
}

TEST_F(EdgeCases, TextMatchesWithoutRegardToCaseAndTrailingBlanks) {
    database->Execute("insert into QMCONTACT (ContactId, Contact, [E-mail]) values ('1', 'Müller', 'Hans@Example.COM  ')");
    database->Execute("insert into QMCONTACT (ContactId, Contact) values ('2', 'MÜLLER ')");
    // An insert without a column list fills QMCONTROL in its created order: TYPE, CODE, Value.
    database->Execute("insert into QMCONTROL values ('Status', '1008', 'Open')");
    // 'Müller' and 'MÜLLER ' both equal 'müller': the comparison ignores case, non-ASCII letters
    // included, and trailing blanks.
    EXPECT_EQ(database->CreateSnapshot("Select * from QMCONTACT where Contact = 'müller'")->RecordCount(), 2);
    EXPECT_EQ(database->CreateSnapshot("Select * from QMCONTACT where Contact like 'MÜLL*'")->RecordCount(), 2);
    // The stored address has mixed case and two trailing blanks, and the statement names the
    // column [E-Mail] against its created E-mail; one row matches either way.
    EXPECT_EQ(database->CreateSnapshot("Select * from QMCONTACT where [E-Mail] = 'hans@example.com'")->RecordCount(), 1);
    EXPECT_EQ(database->CreateSnapshot("Select * from qmContact where UCASE(TRIM([E-Mail])) = 'HANS@EXAMPLE.COM' ")
                  ->RecordCount(),
              1);
    // The master data dialog's statement has a blank after the list name.
    EXPECT_EQ(database->CreateSnapshot("Select * from QMControl where Type = 'Status ' and Code = '1008'")->RecordCount(), 1);
    // The activity's history rows are looked up with a blank before the closing quote.
    database->Execute("insert into QMAUDIT (EntryId, Type) values ('0000ABCD', 'ACTIVITY')");
    // The stored '0000ABCD' matches '0000abcd ' despite the different case and the trailing blank.
    EXPECT_EQ(database->CreateSnapshot("Select * from QMAudit where EntryId = '0000abcd '")->RecordCount(), 1);
}

TEST_F(EdgeCases, AnAddressIsFoundInWhicheverOfTheThreeFieldsHoldsIt) {
    database->Execute("insert into QMCONTACT (ContactId, [E-mail]) values ('1', 'one@x.com')");
    database->Execute("insert into QMCONTACT (ContactId, [E-mail2]) values ('2', '  Two@X.com')");
    database->Execute("insert into QMCONTACT (ContactId, [E-mail3]) values ('3', 'three@x.com  ')");
    // Row 4's address is never searched for, so it must stay out of the result.
    database->Execute("insert into QMCONTACT (ContactId, [E-mail]) values ('4', 'four@x.com')");
    // One OR over three different indexed fields: every row that holds one of the addresses.
    auto rs = database->CreateSnapshot(
        "Select ContactID from qmContact where UCASE(TRIM([E-Mail])) = 'ONE@X.COM'  or Ucase(Trim([E-Mail2])) = "
        "'ONE@X.COM'  or Ucase(Trim([E-Mail3])) = 'ONE@X.COM'  or UCASE(TRIM([E-Mail])) = 'TWO@X.COM'  or "
        "Ucase(Trim([E-Mail2])) = 'TWO@X.COM'  or Ucase(Trim([E-Mail3])) = 'TWO@X.COM'  or UCASE(TRIM([E-Mail])) = "
        "'THREE@X.COM'  or Ucase(Trim([E-Mail2])) = 'THREE@X.COM'  or Ucase(Trim([E-Mail3])) = 'THREE@X.COM' ");
    std::vector<std::string> found;
    for (; !rs->Eof(); rs->MoveNext()) found.push_back(rs->Fields()[0].Value().asString());
    // The statement has no ORDER BY, so the ids are sorted before they are compared.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(EdgeCases, ANameWithAnApostropheRoundTripsThroughTheLiteralHelper) {
    // The name holds apostrophes, double quotes and a pipe; sqlText doubles only the apostrophes.
    const std::string name = "O'Brien's \"Best\" | Sons";
    database->Execute("insert into QMACCOUNT (AccountId, Account) values ('1', " + db::sqlText(name) + ")");
    auto rs = database->CreateSnapshot("select Account from QMACCOUNT where Account = " + db::sqlText(name));
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields()["Account"].Value(), Variant(name));
    database->Execute("update QMAUDIT set Account =" + db::sqlText(name) + " where AccountId = " + db::sqlText("1"));
    // QMAUDIT holds no row, so the update touches none; the test shows that a statement with a
    // doubled-apostrophe value still runs.
    EXPECT_EQ(database->RecordsAffected(), 0);
    // Text that tries to end the literal stays inside it.
    const std::string hostile = "x' or '1' = '1";
    // sqlText turns the text into 'x'' or ''1'' = ''1', a single literal that no account equals,
    // so no row comes back.
    EXPECT_EQ(database->CreateSnapshot("select * from QMACCOUNT where Account = " + db::sqlText(hostile))->RecordCount(),
              0);
}

TEST_F(EdgeCases, NullIsNotEmptyText) {
    auto add = database->CreateDynaset("Select * from QMOPPORTUNITY where 1=2");
    add->AddNew();
    add->Fields()["Opportunityid"] = "1";
    // Empty text is stored as empty text, not null, while Contact (never assigned) and
    // Expecteddate (set to Null) stay null.
    add->Fields()["Contactid"] = "";
    add->Fields()["Expecteddate"] = runtime::Null;
    add->Update();
    auto rs = database->CreateSnapshot("Select * from QMOPPORTUNITY where Opportunityid = '1'");
    EXPECT_EQ(rs->Fields()["Contactid"].Value(), Variant(""));
    EXPECT_TRUE(rs->Fields()["Contact"].Value().isNull());
    EXPECT_TRUE(rs->Fields()["Expecteddate"].Value().isNull());
    EXPECT_EQ(database->CreateSnapshot("Select * from QMOPPORTUNITY where isnull(contact)")->RecordCount(), 1);
    // isnull is false for the empty Contactid, which = '' finds instead.
    EXPECT_EQ(database->CreateSnapshot("Select * from QMOPPORTUNITY where isnull(contactid)")->RecordCount(), 0);
    EXPECT_EQ(database->CreateSnapshot("Select * from QMOPPORTUNITY where contactid=''")->RecordCount(), 1);
}

// Reading the counter and writing it back run in one RunIndivisibly call, as the test's name
// requires of them.
TEST_F(EdgeCases, TheCodeGeneratorsReadAndIncrementIsOneStep) {
    std::string code;
    database->RunIndivisibly([&] {
        auto rs = database->CreateDynaset("Select * From QMCONTROL where TYPE = 'CODE' and Value = 'UNIQ'");
        // CODE holds the text '1000'; toLong turns it into 1000, and writing 1001 back into the
        // Text column stores '1001'.
        const long n = static_cast<long>(runtime::toLong(rs->Fields()["Code"].Value()));
        rs->Edit();
        rs->Fields()["Code"] = n + 1;
        rs->Update();
        code = std::to_string(n + 1);
    });
    EXPECT_EQ(code, "1001");
    EXPECT_EQ(database->CreateSnapshot("Select CODE from QMCONTROL where TYPE = 'CODE'")->Fields()[0].Value(),
              Variant("1001"));
}

}  // namespace
