// The dialect means the same on both engines: one table of statements, each run on a file and on
// a server, with what it finds, what it changes, or the desktop engine's error number.
#include "platform/dao/dao.h"
#include "platform/dao/tests/engines.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/locale.h"
#include "platform/runtime/jet_errors.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using dao::testing::EngineDatabase;
using dao::testing::EngineKind;
using dao::testing::errorOf;
using runtime::Variant;
namespace err = runtime::err;

// What each case compares: the row count, the first value, the rows changed, or the error number.
enum class Check { Count, First, Affected, Error };

struct DialectCase {
    Check check;
    const char* sql;
    Variant expected;  // the rows, the first field of the first row, the rows changed, or the error number
};

// The cases run in order on one database, so the action statements come after the queries, which
// count the rows that SetUp wrote.
const DialectCase Cases[] = {
    // Names with apostrophes, through the doubled apostrophe of the literal helper.
    {Check::Count, "Select * from QMACCOUNT where Account = 'o''brien & sons'", 1},
    {Check::Count, "Select * from QMACCOUNT where Account like 'O''B?ien*'", 1},
    // Case (beyond ASCII) and trailing blanks do not count; leading blanks and other letters do.
    {Check::Count, "Select * from QMACCOUNT where Account = 'müller'", 2},
    {Check::Count, "Select * from QMACCOUNT where 'MÜLLER' = Account", 2},
    {Check::Count, "Select * from QMACCOUNT where Account = 'MULLER'", 0},
    {Check::Count, "Select * from QMACCOUNT where Account = ' Müller'", 0},
    {Check::Count, "Select * from QMACCOUNT where Account <> 'Müller '", 2},
    {Check::Count, "Select * from QMACCOUNT where Account like 'mü*'", 2},
    {Check::Count, "Select * from QMACCOUNT where Account like '*ER'", 2},
    {Check::Count, "Select * from QMACCOUNT where Account like 'ad?ms'", 1},
    {Check::Count, "Select * from QMACCOUNT where AccountId like 'A#'", 4},
    {Check::Count, "Select * from QMACCOUNT where Account in ('MÜLLER', 'ADAMS')", 3},
    {Check::Count, "Select * from QMACCOUNT where Account between 'a' and 'b'", 1},
    // The e-mail lookups of the mail path, in the desktop and the server dialect.
    {Check::Count, "Select * from QMACCOUNT where UCase(Trim([E-Mail])) = 'INFO@ACME.COM'", 1},
    {Check::Count, "Select * from QMACCOUNT where UPPER(rTRIM(lTRIM([E-Mail])))= 'INFO@ACME.COM'", 1},
    {Check::Count, "Select * from QMACCOUNT where IsNull([E-Mail])", 1},
    {Check::Count, "Select * from QMACCOUNT where [E-Mail] is not null", 3},
    // #date# literals, month first.
    {Check::Count, "Select * from QMACCOUNT where Created = #12/31/2001#", 1},
    {Check::Count, "Select * from QMACCOUNT where Created >= #01/01/2002# and Created < #2/1/2002#", 2},
    {Check::First, "Select Created from QMACCOUNT where AccountId = 'A3'", Variant(runtime::makeDateTime(2002, 1, 13))},
    // Arithmetic: division is a float's, \ a whole number's.
    {Check::First, "Select 7/2 as Half from QMACCOUNT where AccountId = 'A1'", 3.5},
    {Check::First, "Select Amount/Visits as Each from QMACCOUNT where AccountId = 'A2'", 3.5},
    {Check::First, "Select 7\\2 as Whole from QMACCOUNT where AccountId = 'A1'", 3},
    {Check::First, "Select count(*) as n from QMACCOUNT where Visits > 0", 3},
    {Check::First, "Select sum(Amount) as total from QMACCOUNT", 1007.5},
    {Check::First, "Select count(*) as n from QMACCOUNT a, QMCONTACT c where a.AccountId = c.AccountId", 2},
    {Check::First, "Select Account & ' <' & AccountId & '>' from QMACCOUNT where AccountId = 'A4'", "adams <A4>"},
    {Check::First, "Select UCase(Account) from QMACCOUNT where AccountId = 'A4'", "ADAMS"},
    {Check::First, "Select Trim('  x  ') from QMACCOUNT where AccountId = 'A4'", "x"},
    {Check::First, "Select top 1 AccountId from QMACCOUNT order by Amount desc", "A1"},
    {Check::First, "Select AccountId from QMACCOUNT order by Account desc, AccountId", "A1"},
    // Action statements and the rows they changed.
    {Check::Affected, "update QMACCOUNT set Visits = Visits + 1 where Account = 'müller'", 2},
    {Check::Affected, "Delete * from QMCONTACT where AccountId = 'a1'", 1},
    {Check::Affected, "insert into QMCONTACT (ContactId, AccountId) values ('C3', 'A3')", 1},
    // What the desktop engine refused, with its numbers.
    {Check::Error, "Select * from QMACCOUNT where", err::QueryExpressionSyntax},
    {Check::Error, "Select * QMACCOUNT", err::SelectSyntax},
    {Check::Error, "Selct * from QMACCOUNT", err::InvalidSqlStatement},
    {Check::Error, "Select * from NOSUCHTABLE", err::InputTableNotFound},
    {Check::Error, "Select * from QMACCOUNT where Amount = 'x'", err::DataTypeMismatchInCriteria},
    {Check::Error, "Select Nosuch(Account) from QMACCOUNT", err::UndefinedFunction},
};

// Each test runs once per engine; gtest builds the fixture anew for every run, and SetUp creates
// the tables and rows in it again.
class DialectTest : public ::testing::TestWithParam<EngineKind> {
protected:
    void SetUp() override {
        engine_.emplace(GetParam());
        auto& db = *engine_->db;
        db.Execute(
            "CREATE TABLE QMACCOUNT (AccountId TEXT(50), Account TEXT(255), [E-Mail] TEXT(255), Created DATETIME, "
            "Amount DOUBLE, Visits INTEGER)");
        db.Execute("CREATE TABLE QMCONTACT (ContactId TEXT(50), AccountId TEXT(50))");
        db.Execute("CREATE INDEX AccountName ON QMACCOUNT (Account)");
        // An index on an expression, the same UCase(Trim(...)) as the e-mail lookups.
        db.Execute("CREATE INDEX AccountMail ON QMACCOUNT (UCase(Trim([E-Mail])))");
        db.Execute("insert into QMACCOUNT values ('A1', 'O''Brien & Sons', ' Info@Acme.com ', #12/31/2001#, 1000, 3)");
        db.Execute("insert into QMACCOUNT values ('A2', 'Müller', 'm@x.de', #1/15/2002 10:30:00#, 7, 2)");
        // A day-first literal and a name with trailing blanks, which the cases above rely on.
        db.Execute("insert into QMACCOUNT values ('A3', 'MÜLLER  ', Null, #13/01/2002#, 0.5, 0)");
        db.Execute("insert into QMACCOUNT values ('A4', 'adams', 'a@b.org', Null, Null, 1)");
        // Stored in lower case with a trailing blank, for the join and delete cases.
        db.Execute("insert into QMCONTACT values ('C1', 'a1 ')");
        db.Execute("insert into QMCONTACT values ('C2', 'A2')");
    }

    dao::Database& db() { return *engine_->db; }

    std::optional<EngineDatabase> engine_;
};

TEST_P(DialectTest, EveryStatementMeansWhatItMeantOnTheDesktopEngine) {
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.sql);
        switch (c.check) {
            case Check::Count: EXPECT_EQ(Variant(db().CreateSnapshot(c.sql)->RecordCount()), c.expected); break;
            case Check::First: EXPECT_EQ(db().CreateSnapshot(c.sql)->Fields()[0].Value(), c.expected); break;
            case Check::Affected:
                db().Execute(c.sql);
                EXPECT_EQ(Variant(db().RecordsAffected()), c.expected);
                break;
            // The error is raised by CreateSnapshot and its number is compared as a Variant.
            case Check::Error: EXPECT_EQ(Variant(errorOf([&] { db().CreateSnapshot(c.sql); })), c.expected); break;
        }
    }
}

TEST_P(DialectTest, RecordSetsAddEditAndDeleteRows) {
    auto rows = db().CreateDynaset("Select * from QMCONTACT where AccountId = 'A2'");
    ASSERT_TRUE(rows->Updatable());
    rows->AddNew();
    rows->Fields()["ContactId"] = "C9";
    rows->Fields()["AccountId"] = "A2";
    rows->Update();
    // The bookmark moves to the row just added, C9.
    rows->SetBookmark(rows->LastModified());
    EXPECT_EQ(rows->Fields()["ContactId"].Value(), Variant("C9"));
    rows->MoveFirst();
    rows->Edit();
    rows->Fields()["ContactId"] = "C2b";
    rows->Update();
    // 'c2B' finds 'C2b', so the edit was written.
    EXPECT_EQ(db().CreateSnapshot("Select count(*) from QMCONTACT where ContactId = 'c2B'")->Fields()[0].Value(),
              Variant(1));
    // Deletes the current row, C2b; reading it afterwards gives RecordDeleted.
    rows->Delete();
    EXPECT_EQ(errorOf([&] { rows->Fields()["ContactId"].Value(); }), err::RecordDeleted);
    // C1 and C9 are left of the three rows.
    EXPECT_EQ(db().CreateSnapshot("Select * from QMCONTACT")->RecordCount(), 2);
    rows->Fields();
    // Setting a field without AddNew or Edit is refused.
    EXPECT_EQ(errorOf([&] { rows->Fields()["ContactId"] = "x"; }), err::UpdateWithoutAddNewOrEdit);
}

// Where text is wanted a date is written as the process's locale writes it, on the server too.
TEST_P(DialectTest, DatesWrittenAsTextFollowTheProcesssLocale) {
    runtime::Locale us;
    us.shortDate = "m/d/yyyy";
    us.longTime = "h:mm:ss AM/PM";
    runtime::Locale dotted;
    // Day-first with dots and a two-digit year, unlike the other two locales.
    dotted.shortDate = "dd.mm.yy";
    dotted.dateSeparator = ".";
    for (const auto& locale : {runtime::Locale::fallback(), us, dotted}) {
        // The locale is set for this iteration only.
        const runtime::ScopedLocale scope(locale);
        // A1 has only a date, while A2 also has a time of 10:30.
        for (const char* id : {"A1", "A2"}) {
            SCOPED_TRACE(locale.shortDate + " " + id);
            const Variant created = db().CreateSnapshot(std::string("Select Created from QMACCOUNT where AccountId = '") +
                                                        id + "'")->Fields()[0].Value();
            // The text the engine writes must equal runtime::toText of the same value, so the
            // server has to write dates as the process's locale does.
            EXPECT_EQ(db().CreateSnapshot(std::string("Select AccountId & ' ' & Created from QMACCOUNT where AccountId = '") +
                                          id + "'")->Fields()[0].Value(),
                      Variant(std::string(id) + " " + runtime::toText(created)));
        }
    }
}

TEST_P(DialectTest, FindFirstSearchesTheSetByItsCriteria) {
    auto rows = db().CreateDynaset("Select * from QMACCOUNT order by AccountId");
    // Sorted by AccountId: A2 has 2 visits, which is not fewer than 2, so A3 with 0 is found.
    rows->FindFirst("Account = 'müller' and Visits < 2");
    ASSERT_FALSE(rows->NoMatch());
    EXPECT_EQ(rows->Fields()["AccountId"].Value(), Variant("A3"));
    // Nothing matches, so NoMatch is set.
    rows->FindFirst("Account like 'zz*'");
    EXPECT_TRUE(rows->NoMatch());
}

TEST_P(DialectTest, FieldsKeepTheirTypes) {
    db().Execute("CREATE TABLE KINDS (T TEXT(10), M MEMO, D DOUBLE, L INTEGER, W DATETIME, B BOOLEAN, S SHORT)");
    db().TableDefs().Refresh();
    const auto& fields = db().TableDefs().Item("kinds").Fields();
    ASSERT_EQ(fields.size(), 7u);
    // INTEGER maps to dbLong and SHORT to dbInteger; the order follows CREATE TABLE.
    const int types[] = {dao::dbText, dao::dbMemo, dao::dbDouble, dao::dbLong, dao::dbDate, dao::dbBoolean, dao::dbInteger};
    for (std::size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(fields[i].type, types[i]) << fields[i].name;
    auto rows = db().CreateDynaset("Select * from KINDS");
    rows->AddNew();
    rows->Fields()["T"] = "abc";
    // The text "2.5" is converted to a double, as read back below.
    rows->Fields()["D"] = "2.5";
    rows->Fields()["W"] = Variant(runtime::makeDateTime(2024, 2, 29));
    rows->Fields()["B"] = true;
    // 19 characters do not fit in TEXT(10); the value is refused on assignment, before Update.
    EXPECT_EQ(errorOf([&] { rows->Fields()["T"] = "far too long a text"; }), err::FieldTooSmall);
    EXPECT_EQ(errorOf([&] { rows->Fields()["L"] = "many"; }), err::DataTypeConversion);
    // The refused values were not set; Update writes the rest.
    rows->Update();
    auto read = db().CreateSnapshot("Select T, D, W, B from KINDS");
    EXPECT_EQ(read->Fields()["D"].Value(), Variant(2.5));
    EXPECT_EQ(read->Fields()["W"].Value(), Variant(runtime::makeDateTime(2024, 2, 29)));
    EXPECT_EQ(read->Fields()["B"].Value(), Variant(true));
}

TEST_P(DialectTest, AFailedIndivisibleStepLeavesNothingWritten) {
    EXPECT_EQ(errorOf([&] {
                  db().RunIndivisibly([&] {
                      db().Execute("insert into QMCONTACT values ('C7', 'A4')");
                      // The select raises CannotExecuteSelect inside the step, which undoes the
                      // insert.
                      db().Execute("Select * from QMCONTACT");
                  });
              }),
              err::CannotExecuteSelect);
    EXPECT_EQ(db().CreateSnapshot("Select * from QMCONTACT where ContactId = 'C7'")->RecordCount(), 0);
    db().RunIndivisibly([&] { db().Execute("insert into QMCONTACT values ('C8', 'A4')"); });
    // A fresh opening sees C8, so the step's commit reached the stored database.
    EXPECT_EQ(engine_->openAgain()->CreateSnapshot("Select * from QMCONTACT where ContactId = 'C8'")->RecordCount(), 1);
}

// The server finds a row by its e-mail or name through an index, as the mail path asks.
TEST(ServerIndexes, ServeTheLookupsOfTheMailPath) {
    EngineDatabase engine(EngineKind::Server);
    auto& db = *engine.db;
    db.Execute("CREATE TABLE QMCONTACT (ContactId TEXT(50), Contact TEXT(255), [E-Mail] TEXT(255))");
    db.Execute("CREATE INDEX ContactName ON QMCONTACT (Contact)");
    db.Execute("CREATE INDEX ContactMail ON QMCONTACT (UCase(Trim([E-Mail])))");
    // All 3000 rows are added in one step.
    db.RunIndivisibly([&] {
        auto rows = db.CreateDynaset("Select * from QMCONTACT");
        for (int i = 0; i < 3000; ++i) {
            rows->AddNew();
            // A 64-bit integer assigned to a text field.
            rows->Fields()["ContactId"] = Variant(static_cast<std::int64_t>(i));
            rows->Fields()["Contact"] = "Name " + std::to_string(i);
            rows->Fields()["E-Mail"] = "p" + std::to_string(i) + "@x.org";
            rows->Update();
        }
    });
    // ANALYZE runs on the server itself, so its planner has statistics for the 3000 rows.
    testkit::runOnServer(engine.server()->address().database, "ANALYZE");
    // Lookup by name in a different case, then by e-mail in the server form and in the desktop
    // form.
    for (const char* sql : {"Select * from QMCONTACT where Contact = 'name 17'",
                            "Select * from QMCONTACT where UPPER(rTRIM(lTRIM([E-Mail])))= 'P17@X.ORG'",
                            "Select * from QMCONTACT where UCase(Trim([E-Mail])) = 'P17@X.ORG'"}) {
        std::string plan;
        for (const auto& line : db.QueryPlan(sql)) plan += line + "\n";
        // Passes if "Index" appears anywhere in the plan; on failure the whole plan is printed.
        EXPECT_NE(plan.find("Index"), std::string::npos) << sql << "\n" << plan;
    }
}

// Every DialectTest runs on the file engine and on the server, each instance named by engineName.
INSTANTIATE_TEST_SUITE_P(Engines, DialectTest, ::testing::Values(EngineKind::File, EngineKind::Server),
                         dao::testing::engineName);

}  // namespace
