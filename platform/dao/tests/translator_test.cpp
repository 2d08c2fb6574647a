// The dialect: what runs, what it finds, and the errors for what the desktop engine refused.
#include "platform/dao/dao.h"
#include "platform/dao/tests/engines.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/jet_errors.h"
#include "platform/win/clock.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

using dao::testing::descriptionOf;
using dao::testing::errorOf;
using dao::testing::EngineDatabase;
using dao::testing::EngineKind;
using runtime::Variant;
namespace err = runtime::err;

// Test fixture run once per EngineKind. Each test gets a fresh engine from SetUp, holding two
// tables: QMOPPORTUNITY with three rows and QMACCOUNT with two. The expected counts and sums in
// the tests below are worked out from those rows.
class TranslatorTest : public ::testing::TestWithParam<EngineKind> {
protected:
    // Kept optional so that it can be built in SetUp, where GetParam is available, rather than in
    // the constructor.
    std::optional<EngineDatabase> engine;
    // Taken from the engine so that the tests and the helpers below can reach the database without
    // going through the optional.
    dao::DatabasePtr db;

    void SetUp() override {
        engine.emplace(GetParam());
        db = engine->db;
        db->Execute(
            "CREATE TABLE QMOPPORTUNITY (Opportunityid TEXT(255), Accountid TEXT(255), Contactid TEXT(255), "
            "Status TEXT(255), Probability DOUBLE, [Value] DOUBLE, Expecteddate DATETIME)");
        db->Execute("CREATE TABLE QMACCOUNT (AccountId TEXT(255), Account TEXT(255), [E-mail] TEXT(255))");
        // Row 1 has an empty Contactid and row 3 has a Null one. The tests tell the two apart: an
        // empty string counts as Is Not Null.
        db->Execute("insert into QMOPPORTUNITY values ('1', 'A1', '', 'Open', 50, 1000, #12/31/2001#)");
        db->Execute("insert into QMOPPORTUNITY values ('2', 'A1', 'C1', 'Open', 20, 300000, #1/15/2002#)");
        // The date #13/01/2002# has a month of 13, so it is stored as 13 January 2002.
        // DateLiteralsAreReadMonthFirst checks this.
        db->Execute("insert into QMOPPORTUNITY values ('3', 'A2', Null, 'Won', 100, 500, #13/01/2002#)");
        db->Execute("insert into QMACCOUNT values ('A1', 'Acme', 'info@acme.com')");
        db->Execute("insert into QMACCOUNT values ('A2', 'Brick & Co', 'sales@brick.org ')");
    }

    // Each call builds a new snapshot, so a statement is translated and run again every time it is
    // passed in.
    long count(const std::string& sql) { return db->CreateSnapshot(sql)->RecordCount(); }
    // Returns the first field of the first row. Callers rely on a single-row result, or on order
    // by or TOP to choose which row comes first.
    Variant first(const std::string& sql) { return db->CreateSnapshot(sql)->Fields()[0].Value(); }
};

TEST_P(TranslatorTest, DateLiteralsAreReadMonthFirst) {
    EXPECT_EQ(first("Select Expecteddate from QMOPPORTUNITY where Opportunityid = '1'"),
              Variant(runtime::makeDateTime(2001, 12, 31)));
    // 13 cannot be a month: the day and month change places.
    EXPECT_EQ(first("Select Expecteddate from QMOPPORTUNITY where Opportunityid = '3'"),
              Variant(runtime::makeDateTime(2002, 1, 13)));
    // The range takes in rows 2 (1/15/2002) and 3 (1/13/2002). Row 1 is dated 2001, so the count
    // is 2.
    EXPECT_EQ(count("Select * from QMOPPORTUNITY where Expecteddate >= #01/01/2002# and Expecteddate <= #1/31/2002#"),
              2);
    // The year-first form #2001-12-31# is read as written and finds row 1.
    EXPECT_EQ(count("Select * from QMOPPORTUNITY where Expecteddate = #2001-12-31#"), 1);
    // A date literal that is not a date is a syntax error in the expression, not a Null
    // comparison.
    EXPECT_EQ(errorOf([&] { count("Select * from QMOPPORTUNITY where Expecteddate = #tomorrow#"); }),
              err::QueryExpressionSyntax);
}

TEST_P(TranslatorTest, SumsCountsAndArithmeticAsTheEngineComputedThem) {
    auto rs = db->CreateSnapshot(
        "Select sum(Value) as OpprValue,sum(value * Probability/100) as AvgValue from QMOPPORTUNITY where Status = "
        "'open'");
    // 'open' matches the stored 'Open', so text comparison ignores case. Rows 1 and 2 give 1000 +
    // 300000 = 301000.
    EXPECT_EQ(rs->Fields()["OpprValue"].Value(), Variant(301000.0));
    // The weighted sum is 1000*50/100 + 300000*20/100 = 500 + 60000 = 60500.
    EXPECT_EQ(rs->Fields()["AvgValue"].Value(), Variant(60500.0));
    // Row 1 matches the empty string and row 3 matches isnull, giving 2.
    EXPECT_EQ(first("Select count(*) as NoRec from QMOPPORTUNITY where (contactid='' or isnull(contactid))"), Variant(2));
    EXPECT_EQ(first("Select 7/2 as Half from QMOPPORTUNITY where Opportunityid = '1'"), Variant(3.5));
    EXPECT_EQ(first("Select 7\\2 as Whole from QMOPPORTUNITY where Opportunityid = '1'"), Variant(3));
    EXPECT_EQ(first("Select 7 mod 2 from QMOPPORTUNITY where Opportunityid = '1'"), Variant(1));
    EXPECT_EQ(first("Select Account & ' <' & [E-mail] & '>' from QMACCOUNT where AccountId = 'A1'"),
              Variant("Acme <info@acme.com>"));
    // A sum over no rows is Null, not 0.
    EXPECT_TRUE(first("Select sum(Value) from QMOPPORTUNITY where 1 = 2").isNull());
    auto text = db->CreateSnapshot(
        "Select Left(Account, 2) as l, Right(Account, 2) as r, Mid(Account, 2, 2) as m, Len(Account) as n, "
        "InStr(Account, 'c') as i, UCase(Account) as u, LCase(Account) as lc, Trim('  x  ') as t from QMACCOUNT "
        "where AccountId = 'A1'");
    // Positions are one-based. For 'Acme', Mid(2, 2) is "cm" and InStr finds 'c' at 2.
    EXPECT_EQ(text->Fields()["l"].Value(), Variant("Ac"));
    EXPECT_EQ(text->Fields()["r"].Value(), Variant("me"));
    EXPECT_EQ(text->Fields()["m"].Value(), Variant("cm"));
    EXPECT_EQ(text->Fields()["n"].Value(), Variant(4));
    EXPECT_EQ(text->Fields()["i"].Value(), Variant(2));
    EXPECT_EQ(text->Fields()["u"].Value(), Variant("ACME"));
    EXPECT_EQ(text->Fields()["lc"].Value(), Variant("acme"));
    EXPECT_EQ(text->Fields()["t"].Value(), Variant("x"));
}

// Selects that differ only in their texts share one translation; each finds by its own texts, the
// first one read or a later one, in the condition, the list, a LIKE pattern and a FindFirst.
TEST_P(TranslatorTest, SelectsDifferingOnlyInTheirTextsFindByTheirOwn) {
    // Each case pairs a statement with the value expected in the first field of its first row.
    struct Case {
        std::string sql;
        Variant first;
    } cases[] = {
        {"Select Account & ' <' & [E-mail] & '>' from QMACCOUNT where AccountId = 'A1'", Variant("Acme <info@acme.com>")},
        {"Select Account & ' [' & [E-mail] & ']' from QMACCOUNT where AccountId = 'A2'",
         Variant("Brick & Co [sales@brick.org ]")},
        {"Select Account & ' <' & [E-mail] & '>' from QMACCOUNT where AccountId = 'A2'",
         Variant("Brick & Co <sales@brick.org >")},
        {"Select count(*) from QMACCOUNT where Account = 'O''Neil' or Account = 'acme'", Variant(1)},
        {"Select count(*) from QMACCOUNT where Account = 'Brick & Co' or Account = 'acme'", Variant(2)},
        {"Select count(*) from QMACCOUNT where Account like 'Ac*'", Variant(1)},
        {"Select count(*) from QMACCOUNT where Account like 'Br*'", Variant(1)},
        {"Select count(*) from QMACCOUNT where Account like 'Zz*'", Variant(0)},
    };
    // All cases run on the same database in order. A statement whose shape matches an earlier one
    // must still use its own literals: the separator, the quoted key, or the LIKE pattern.
    for (const auto& c : cases) EXPECT_EQ(first(c.sql), c.first) << c.sql;

    // Each dynaset leaves out one account. FindFirst for A1 finds nothing only where Acme, which
    // is A1, was left out.
    for (const char* account : {"Acme", "Brick & Co"}) {
        auto rows = db->CreateDynaset(std::string("Select * from QMACCOUNT where Account <> '") + account + "'");
        rows->FindFirst("AccountId = 'A1'");
        EXPECT_EQ(rows->NoMatch(), std::string(account) == "Acme") << account;
    }
}

// Selects that differ only in the numbers of their conditions share one translation too; a number
// that is no value there (the count of TOP) keeps its own.
TEST_P(TranslatorTest, SelectsDifferingOnlyInTheirNumbersFindByTheirOwn) {
    // Same layout as the Case struct of the previous test.
    struct Case {
        std::string sql;
        Variant first;
    } cases[] = {
        {"Select count(*) from QMOPPORTUNITY where Probability = 50", Variant(1)},
        {"Select count(*) from QMOPPORTUNITY where Probability = 20", Variant(1)},
        {"Select count(*) from QMOPPORTUNITY where Probability = -20", Variant(0)},
        {"Select count(*) from QMOPPORTUNITY where -Probability < -60", Variant(1)},
        {"Select count(*) from QMOPPORTUNITY where Probability > 20 and Status = 'Open'", Variant(1)},
        {"Select count(*) from QMOPPORTUNITY where Probability > 50 and Status = 'Won'", Variant(1)},
        {"Select count(*) from QMOPPORTUNITY where Value > 999.5", Variant(2)},
        {"Select count(*) from QMOPPORTUNITY where Value > 300000.5", Variant(0)},
        {"Select count(*) from QMOPPORTUNITY where Value < 12345678901", Variant(3)},
        {"Select count(*) from QMOPPORTUNITY where Value < 99999999999999999999", Variant(3)},
        {"Select count(*) from QMOPPORTUNITY where Value / 7 > 142", Variant(2)},
        {"Select count(*) from QMOPPORTUNITY where Value \\ 7 = 142", Variant(1)},
        {"Select count(*) from QMOPPORTUNITY where Value > 1e3", Variant(1)},
        {"Select count(*) from QMACCOUNT where AccountId in (select Accountid from QMOPPORTUNITY where Probability = 100)",
         Variant(1)},
        {"Select count(*) from QMACCOUNT where AccountId in (select Accountid from QMOPPORTUNITY where Probability > 10)",
         Variant(2)},
        {"Select top 1 Opportunityid from QMOPPORTUNITY where Value > 400 order by Value desc", Variant("2")},
    };
    for (const auto& c : cases) EXPECT_EQ(first(c.sql), c.first) << c.sql;
    // Three rows exceed 400. The counts 2 and 1 show that TOP keeps its own number, whereas the
    // condition's 400 may be shared.
    EXPECT_EQ(count("Select top 2 * from QMOPPORTUNITY where Value > 400"), 2);
    EXPECT_EQ(count("Select top 1 * from QMOPPORTUNITY where Value > 400"), 1);
    // Statements that differ only in a condition's number translate to the same text.
    EXPECT_EQ(db->TranslatedSql("Select * from QMOPPORTUNITY where Probability = 50"),
              db->TranslatedSql("Select * from QMOPPORTUNITY where Probability = 20"));
}

TEST_P(TranslatorTest, JoinsByCommaInAndOrderByDesc) {
    // The comma join pairs each opportunity with its account: 3 rows.
    EXPECT_EQ(count("Select * from QMOPPORTUNITY, QMACCOUNT where QMOPPORTUNITY.Accountid = QMACCOUNT.AccountId"), 3);
    auto joined = db->CreateSnapshot(
        "select * from qmopportunity o, qmaccount a where o.accountid = a.accountid and a.account = 'ACME' order by "
        "Value desc");
    EXPECT_EQ(joined->RecordCount(), 2);
    EXPECT_EQ(joined->Fields()["Value"].Value(), Variant(300000.0));
    // A field that both tables have is read by its alias-qualified name.
    EXPECT_EQ(joined->Fields()["o.Accountid"].Value(), Variant("A1"));
    EXPECT_EQ(joined->Fields()["Account"].Value(), Variant("Acme"));
    EXPECT_EQ(count("Select * from QMOPPORTUNITY where Opportunityid in ('1', '3')"), 2);
    // "not in(" with no space is accepted: row 2 is the only row left.
    EXPECT_EQ(count("Select * from QMOPPORTUNITY where Opportunityid not in('1', '3')"), 1);
    EXPECT_EQ(count("Select * from QMOPPORTUNITY where Accountid in (select AccountId from QMACCOUNT where "
                    "Account like 'brick*')"),
              1);
    EXPECT_EQ(first("Select Opportunityid from QMOPPORTUNITY order by Value desc"), Variant("2"));
    // 'Won' sorts after 'Open', so the descending Status order puts row 3 first, ahead of Value.
    EXPECT_EQ(first("Select Opportunityid from QMOPPORTUNITY order by Status desc, Value"), Variant("3"));
}

TEST_P(TranslatorTest, JoinsGroupsAndSubqueriesThatAnAdministratorTypes) {
    auto joined = db->CreateSnapshot(
        "Select a.Account, o.Opportunityid from QMACCOUNT a LEFT JOIN QMOPPORTUNITY o ON a.AccountId = o.Accountid "
        "order by o.Opportunityid");
    // A1 matches two opportunities and A2 one, so the left join yields 3 rows with no unmatched
    // account.
    EXPECT_EQ(joined->RecordCount(), 3);
    EXPECT_EQ(count("Select a.Account from QMACCOUNT a INNER JOIN QMOPPORTUNITY o ON a.AccountId = o.Accountid"), 3);
    auto grouped = db->CreateSnapshot(
        "Select Accountid, count(*) as n from QMOPPORTUNITY group by Accountid having count(*) > 1");
    EXPECT_EQ(grouped->RecordCount(), 1);
    // Only A1 has more than one opportunity, and its count is 2.
    EXPECT_EQ(grouped->Fields()["n"].Value(), Variant(2));
    EXPECT_EQ(count("Select * from QMACCOUNT where exists (select * from QMOPPORTUNITY where QMOPPORTUNITY.Accountid = "
                    "QMACCOUNT.AccountId and Status = 'won')"),
              1);
    EXPECT_EQ(count("Select TOP 1 * from QMOPPORTUNITY order by Value"), 1);
    EXPECT_EQ(count("Select DISTINCT Accountid from QMOPPORTUNITY"), 2);
    // Row 2 is out of range and row 3 has a Null Contactid. Row 1's empty Contactid is not Null,
    // so the count is 1.
    EXPECT_EQ(count("Select * from QMOPPORTUNITY where Value between 500 and 1000 and Contactid Is Not Null"), 1);
    // A select with no FROM clause still returns one row.
    EXPECT_EQ(first("Select 1+1 as two"), Variant(2));
}

TEST_P(TranslatorTest, NumbersAreComparedWithoutQuotes) {
    // There is no space before the operator; the single match is 300000.
    EXPECT_EQ(count("Select * from QMOPPORTUNITY where Value> 200000"), 1);
    // Neither side is converted: a quoted number against a number field, or a bare number against
    // a text field, is refused.
    EXPECT_EQ(errorOf([&] { count("Select * from QMOPPORTUNITY where Value > '200000'"); }),
              err::DataTypeMismatchInCriteria);
    EXPECT_EQ(errorOf([&] { count("Select * from QMOPPORTUNITY where Opportunityid = 1"); }),
              err::DataTypeMismatchInCriteria);
}

TEST_P(TranslatorTest, AMismatchNamesTheFieldAndWhatItsTypeWants) {
    // Each case pairs a statement with the full description its refusal must carry.
    const struct {
        const char* sql;
        const char* description;
    } cases[] = {
        {"Select * from QMOPPORTUNITY where Opportunityid = 1",
         "Data type mismatch in criteria expression. Opportunityid is text: put the value in quotes"},
        {"Select * from QMOPPORTUNITY where 1 <> (Opportunityid)",
         "Data type mismatch in criteria expression. Opportunityid is text: put the value in quotes"},
        {"Select * from QMOPPORTUNITY where Accountid in ('A1', 2)",
         "Data type mismatch in criteria expression. Accountid is text: put the value in quotes"},
        {"Select * from QMOPPORTUNITY where Value > '200000'",
         "Data type mismatch in criteria expression. Value is a number: write the value without quotes"},
        {"Select * from QMOPPORTUNITY where Probability between '1' and 5",
         "Data type mismatch in criteria expression. Probability is a number: write the value without quotes"},
        {"Select * from QMOPPORTUNITY where Expecteddate = '2001-12-31'",
         "Data type mismatch in criteria expression. Expecteddate is a date: write the value as #m/d/yyyy#"},
        {"Select * from QMOPPORTUNITY o, QMACCOUNT a where o.Value = a.AccountId",
         "Data type mismatch in criteria expression. Value is a number, AccountId is text"},
        {"Select * from QMOPPORTUNITY where Status < Now()",
         "Data type mismatch in criteria expression. Status is text"},
        {"Select * from QMOPPORTUNITY where UCase(Status) = 1", "Data type mismatch in criteria expression."},
    };
    // The field is named whichever side of the operator it is on, and also inside parentheses, an
    // IN list or BETWEEN. Two fields are both named. A function result such as UCase(Status) names
    // nothing after the standard sentence.
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf([&] { count(c.sql); }), err::DataTypeMismatchInCriteria) << c.sql;
        EXPECT_EQ(descriptionOf([&] { count(c.sql); }), c.description) << c.sql;
    }
}

TEST_P(TranslatorTest, DateNowAndTimeReadTheClockEachTimeTheyRun) {
    // The manual clock starts at 2002-01-14 10:15:30. ScopedClock makes it the clock the engine
    // reads for as long as onClock lives.
    win::ManualClock clock(runtime::makeDateTime(2002, 1, 14, 10, 15, 30));
    const win::ScopedClock onClock(clock);
    const std::string sql = "Select Date() as d, Now() as n, Time() as t from QMACCOUNT where AccountId = 'A1'";
    auto rs = db->CreateSnapshot(sql);
    EXPECT_EQ(rs->Fields()["d"].Value(), Variant(runtime::makeDateTime(2002, 1, 14)));
    EXPECT_EQ(rs->Fields()["n"].Value(), Variant(runtime::makeDateTime(2002, 1, 14, 10, 15, 30)));
    // Time() carries only the time, so its date part is 1899-12-30.
    EXPECT_EQ(runtime::dateParts(rs->Fields()["t"].Value().asDate()), (runtime::DateParts{1899, 12, 30, 10, 15, 30}));
    // Before 14 January are rows 1 (2001-12-31) and 3 (2002-01-13). Only row 2 (1/15) is after the
    // current moment.
    EXPECT_EQ(count("Select * from QMOPPORTUNITY where Expecteddate < Date()"), 2);
    EXPECT_EQ(count("Select * from QMOPPORTUNITY where Expecteddate > Now()"), 1);

    // Moving the clock to 1/16 changes the results of statements already run. This shows Date() is
    // read at each run, not fixed when the statement is first translated.
    clock.set(runtime::makeDateTime(2002, 1, 16, 8, 0, 0));
    EXPECT_EQ(first(sql), Variant(runtime::makeDateTime(2002, 1, 16)));
    // All three dates are now before 16 January.
    EXPECT_EQ(count("Select * from QMOPPORTUNITY where Expecteddate < Date()"), 3);
    db->Execute("Update QMOPPORTUNITY set Expecteddate = Now() where Opportunityid = '1'");
    EXPECT_EQ(first("Select Expecteddate from QMOPPORTUNITY where Opportunityid = '1'"),
              Variant(runtime::makeDateTime(2002, 1, 16, 8, 0, 0)));
    // Date takes no arguments, so Date(1) is a syntax error.
    EXPECT_EQ(errorOf([&] { count("Select * from QMOPPORTUNITY where Expecteddate < Date(1)"); }),
              err::QueryExpressionSyntax);

    // Where text is wanted a date is written as a date, not as its serial.
    const std::string today = runtime::toText(Variant(runtime::makeDateTime(2002, 1, 16)));
    // Date() and Time() written into text fields are stored as runtime::toText renders them.
    db->Execute("insert into QMACCOUNT (AccountId, Account, [E-mail]) values ('A3', Date(), Time())");
    EXPECT_EQ(first("Select Account from QMACCOUNT where AccountId = 'A3'"), Variant(today));
    EXPECT_EQ(first("Select [E-mail] from QMACCOUNT where AccountId = 'A3'"),
              Variant(runtime::toText(Variant(runtime::timeSerial(8, 0, 0)))));
    EXPECT_EQ(first("Select 'Due ' & Date() from QMACCOUNT where AccountId = 'A3'"), Variant("Due " + today));
    // Concatenating a date field with text renders the date the same way.
    EXPECT_EQ(first("Select Accountid & ' ' & Expecteddate from QMOPPORTUNITY where Opportunityid = '2'"),
              Variant("A1 " + runtime::toText(Variant(runtime::makeDateTime(2002, 1, 15)))));
}

TEST_P(TranslatorTest, ActionStatementsConvertTheirLiterals) {
    // In an action statement, literals are converted to the field's type: '75' becomes the number
    // 75 and 40 becomes the text "40".
    db->Execute("Update QMOPPORTUNITY set Probability = '75', Status = 40 where Opportunityid = '1'");
    EXPECT_EQ(first("Select Probability from QMOPPORTUNITY where Opportunityid = '1'"), Variant(75.0));
    EXPECT_EQ(first("Select Status from QMOPPORTUNITY where Opportunityid = '1'"), Variant("40"));
    // Text that does not read as a number fails the conversion instead of being stored.
    EXPECT_EQ(errorOf([&] { db->Execute("Update QMOPPORTUNITY set Probability = 'high'"); }), err::DataTypeConversion);
    // QMACCOUNT has three fields, so two values are refused. A named field the table lacks is
    // refused with its own error.
    EXPECT_EQ(errorOf([&] { db->Execute("insert into QMACCOUNT values ('A3', 'x')"); }), err::ValueCountMismatch);
    EXPECT_EQ(errorOf([&] { db->Execute("insert into QMACCOUNT (AccountId, Nothing) values ('A3', 'x')"); }),
              err::UnknownInsertField);
}

// Pairs a statement with the error number expected when it is given to CreateDynaset.
struct ErrorCase {
    const char* sql;
    int number;
};

TEST_P(TranslatorTest, WhatTheEngineRefusedIsRefusedWithItsNumber) {
    // An unknown name in a condition, the field list or a SET is reported as a missing parameter.
    // An extra statement after ';' is refused as characters after the end, so the drop is not run.
    // The last case is a well-formed Update, refused here because it is passed to CreateDynaset.
    const ErrorCase cases[] = {
        {"Select * from QMNOTHING", err::InputTableNotFound},
        {"Select * from QMACCOUNT where Nothing = 'x'", err::TooFewParameters},
        {"Select Nothing from QMACCOUNT", err::TooFewParameters},
        {"Select * from QMACCOUNT where Account = 'x' 'y'", err::QueryExpressionSyntax},
        {"Select * from QMACCOUNT where Account = 'x", err::QueryExpressionSyntax},
        {"Select * from QMACCOUNT where Account == 'x'", err::QueryExpressionSyntax},
        {"Select * from QMACCOUNT where Account != 'x'", err::QueryExpressionSyntax},
        {"Select * from QMACCOUNT where (Account = 'x'", err::QueryExpressionSyntax},
        {"Select * from QMACCOUNT where", err::QueryExpressionSyntax},
        {"Select * from QMACCOUNT where Frobnicate(Account) = 'x'", err::UndefinedFunction},
        {"Select * from QMACCOUNT where UCase(Account, 2) = 'x'", err::QueryExpressionSyntax},
        {"Select * from QMACCOUNT, where Account = 'x'", err::FromClauseSyntax},
        {"Select from QMACCOUNT", err::SelectSyntax},
        {"Select * from QMACCOUNT order Account", err::OrderBySyntax},
        {"Select * from QMACCOUNT where AccountId = 'A1'; drop table QMACCOUNT",
        err::CharactersAfterEnd},
        {"Select * from QMACCOUNT a, QMOPPORTUNITY o where accountid = 'x'", err::AmbiguousField},
        {"Frobnicate QMACCOUNT", err::InvalidSqlStatement},
        {"Update QMACCOUNT Account = 'x'", err::UpdateSyntax},
        {"Update QMACCOUNT set Nothing = 'x'", err::TooFewParameters},
        {"insert QMACCOUNT values ('x')", err::InsertSyntax},
        {"Update QMACCOUNT set Account = 'x'", err::InvalidArgument}
    };
    // Every case is opened as a dynaset, not executed.
    for (const auto& c : cases) EXPECT_EQ(errorOf([&] { db->CreateDynaset(c.sql); }), c.number) << c.sql;
}

TEST_P(TranslatorTest, ASyntaxErrorQuotesItsExpression) {
    // The quoted expression is the WHERE condition alone, without the order by that follows it.
    EXPECT_EQ(descriptionOf([&] { db->CreateSnapshot("Select * from QMACCOUNT where Account = 'x' 'y' order by Account"); }),
              "Syntax error (missing operator) in query expression 'Account = 'x' 'y''.");
    EXPECT_EQ(descriptionOf([&] { db->CreateSnapshot("Select * from QMCONTACTS"); }),
              "The database engine cannot find the input table or query 'QMCONTACTS'. Make sure it exists and that its "
              "name is spelled correctly.");
    // The misspelled field is counted as one expected parameter.
    EXPECT_EQ(descriptionOf([&] { db->CreateSnapshot("Select * from QMACCOUNT where Acount = 'x'"); }),
              "Too few parameters. Expected 1.");
}

TEST_P(TranslatorTest, ALiteralCannotEscapeItsQuotes) {
    // What a caller puts between apostrophes, doubled, stays one value.
    db->Execute("insert into QMACCOUNT (AccountId, Account) values ('A3', 'O''Brien''; drop table QMACCOUNT; --')");
    EXPECT_EQ(first("Select Account from QMACCOUNT where AccountId = 'A3'"), Variant("O'Brien'; drop table QMACCOUNT; --"));
    // The same literal works as a condition and matches the stored row.
    EXPECT_EQ(count("Select * from QMACCOUNT where Account = 'O''Brien''; drop table QMACCOUNT; --'"), 1);
}

TEST_P(TranslatorTest, DefinitionsCreateTablesAndIndexes) {
    // The table covers types that QMOPPORTUNITY and QMACCOUNT lack: MEMO, YESNO and LONG.
    db->Execute("CREATE TABLE qmMail (EntryID TEXT(255) NOT NULL, Received DATETIME, Notes MEMO, Flag YESNO, N LONG)");
    db->Execute("CREATE INDEX MailEntry ON qmMail (EntryID)");
    // An index can be defined on an expression over a field, not only on a bare field.
    db->Execute("CREATE INDEX AccountMail ON QMACCOUNT (UCase(Trim([E-mail])))");
    auto& defs = db->TableDefs();
    // Refresh reads the definitions again, so the table just created is listed.
    defs.Refresh();
    // The lowercase name finds qmMail, so TableDefs lookup ignores case.
    const auto& fields = defs.Item("qmmail").Fields();
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_EQ(fields[2].type, dao::dbMemo);
    EXPECT_EQ(fields[3].type, dao::dbBoolean);
    EXPECT_EQ(fields[4].type, dao::dbLong);
    // Creating a table that already exists is refused with this number.
    EXPECT_EQ(errorOf([&] { db->Execute("CREATE TABLE qmMail (EntryID TEXT(255))"); }), 3010);
    db->Execute("DROP INDEX MailEntry ON qmMail");
    db->Execute("DROP TABLE qmMail");
    EXPECT_EQ(errorOf([&] { count("Select * from qmMail"); }), err::InputTableNotFound);
}

TEST_P(TranslatorTest, ATableKeepsTheTypesItsDefinitionNamed) {
    db->Execute("CREATE TABLE Typed (T TEXT(40), M MEMO, B BYTE, S SHORT, I SMALLINT, L LONG, C CURRENCY, F SINGLE, "
                "D DOUBLE, W DATETIME, Y YESNO)");
    const struct {
        int type;
        int size;
    } expected[] = {{dao::dbText, 40},  {dao::dbMemo, 0},     {dao::dbByte, 1},   {dao::dbInteger, 2},
                    {dao::dbInteger, 2}, {dao::dbLong, 4},    {dao::dbCurrency, 8}, {dao::dbSingle, 4},
                    {dao::dbDouble, 8}, {dao::dbDate, 8},     {dao::dbBoolean, 1}};
    auto& defs = db->TableDefs();
    defs.Refresh();
    const auto& fields = defs.Item("Typed").Fields();
    // The loop below reads expected[i], so the number of fields must match exactly.
    ASSERT_EQ(fields.size(), std::size(expected));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i].type, expected[i].type) << fields[i].name;
        EXPECT_EQ(fields[i].size, expected[i].size) << fields[i].name;
    }
    // The narrower numbers hold and compare as the numbers they are.
    db->Execute("insert into Typed (B, S, C, F) values (3, 12, 2.5, '0.5')");
    // Each narrow field is compared with a bare number. The one inserted row must meet all four
    // conditions.
    auto rs = db->CreateSnapshot("Select B, S, C, F from Typed where B = 3 and S > 10 and C < 3 and F = 0.5");
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields()["B"].Value(), Variant(3));
    EXPECT_EQ(rs->Fields()["S"].Value(), Variant(12));
    EXPECT_EQ(rs->Fields()["C"].Value(), Variant(2.5));
    EXPECT_EQ(rs->Fields()["F"].Value(), Variant(0.5));
}

// Every test runs once against each engine kind, and engineName gives each run its label.
INSTANTIATE_TEST_SUITE_P(Engines, TranslatorTest, ::testing::Values(EngineKind::File, EngineKind::Server),
                         dao::testing::engineName);

}  // namespace
