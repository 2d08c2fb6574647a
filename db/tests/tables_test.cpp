// A new database: the tables of the system with their fields and types, the counter row, the
// searchable fields, the password setting and the literal helper.
#include "db/password.h"
#include "db/sql_text.h"
#include "db/tables.h"
#include "db/tests/fresh_database.h"
#include "testkit/error_of.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>

namespace {

using db::testing::FreshDatabase;
using runtime::Variant;

// The vectors are compared element by element, so the order of db::tables() matters, and qmMail
// keeps its mixed case.
TEST(Tables, AreTheTenThatTheStatementsName) {
    std::vector<std::string> names;
    for (const auto& t : db::tables()) names.push_back(t.name);
    EXPECT_EQ(names, (std::vector<std::string>{"QMACCOUNT", "QMCONTACT", "QMACTIVITY", "QMAUDIT", "QMOPPORTUNITY",
                                               "QMATTACHMENT", "QMNOTES", "QMCONTROL", "QMFIELD", "qmMail"}));
}

// Each layout field is matched to the table definition by position, not by name. A reordered
// column therefore fails even when the same fields are all present.
TEST(Tables, ANewDatabaseHasEveryFieldInItsType) {
    FreshDatabase database;
    auto& defs = database->TableDefs();
    ASSERT_EQ(defs.Count(), 10);
    for (const auto& layout : db::tables()) {
        // Item finds the definition by the layout's name, so each of the ten layouts must exist
        // under exactly that name.
        const auto& def = defs.Item(layout.name);
        ASSERT_EQ(def.Fields().size(), layout.fields.size()) << layout.name;
        for (std::size_t i = 0; i < layout.fields.size(); ++i) {
            const auto& field = def.Fields()[i];
            EXPECT_EQ(field.name, layout.fields[i].name) << layout.name;
            switch (layout.fields[i].kind) {
                case db::FieldKind::Text:
                    EXPECT_EQ(field.type, dao::dbText) << field.name;
                    // Every Text field is created with size 255, whatever the field.
                    EXPECT_EQ(field.size, 255) << field.name;
                    break;
                case db::FieldKind::Number: EXPECT_EQ(field.type, dao::dbDouble) << field.name; break;
                case db::FieldKind::Date: EXPECT_EQ(field.type, dao::dbDate) << field.name; break;
            }
        }
    }
}

struct TypedField {
    const char* table;
    const char* field;
    int type;
};

std::ostream& operator<<(std::ostream& out, const TypedField& f) { return out << f.table << "." << f.field; }

class TypedFields : public ::testing::TestWithParam<TypedField> {};

TEST_P(TypedFields, HaveTheTypeTheirTableGives) {
    // A function-local static is built on the first parameter and shared by all later ones until
    // the program ends.
    static FreshDatabase database;
    const auto& c = GetParam();
    const auto& fields = database->TableDefs().Item(c.table).Fields();
    // The field is looked up by name and not by position, so only the listed name has to exist
    // somewhere in the table.
    auto it = std::find_if(fields.begin(), fields.end(), [&](const dao::FieldDef& f) { return f.name == c.field; });
    ASSERT_NE(it, fields.end()) << c.table << "." << c.field;
    EXPECT_EQ(it->type, c.type) << c.table << "." << c.field;
}

// QMACTIVITY's Time is text while its Date is a date. The spellings of the names are checked
// exactly as they stand.
INSTANTIATE_TEST_SUITE_P(
    Tables, TypedFields,
    ::testing::Values(TypedField{"QMAUDIT", "MailID", dao::dbDouble}, TypedField{"QMAUDIT", "Size", dao::dbDouble},
                      TypedField{"QMATTACHMENT", "FileSize", dao::dbDouble},
                      TypedField{"QMACTIVITY", "Amount", dao::dbDouble},
                      TypedField{"QMOPPORTUNITY", "Probability", dao::dbDouble},
                      TypedField{"QMOPPORTUNITY", "Value", dao::dbDouble},
                      TypedField{"QMAUDIT", "Date", dao::dbDate}, TypedField{"QMAUDIT", "CreatedOn", dao::dbDate},
                      TypedField{"QMAUDIT", "CreatedTime", dao::dbDate},
                      TypedField{"QMACTIVITY", "Date", dao::dbDate}, TypedField{"QMACTIVITY", "Time", dao::dbText},
                      TypedField{"QMACTIVITY", "Createdon", dao::dbDate},
                      TypedField{"QMOPPORTUNITY", "Expecteddate", dao::dbDate},
                      TypedField{"QMOPPORTUNITY", "Createdon", dao::dbDate},
                      TypedField{"QMACCOUNT", "LastActivitydate", dao::dbDate},
                      TypedField{"QMCONTACT", "Nextactivitydate", dao::dbDate},
                      TypedField{"QMACCOUNT", "OfficeLocationPostOfficeBox", dao::dbText},
                      TypedField{"QMCONTACT", "OfficeLocationPostOficeBox", dao::dbText},
                      TypedField{"QMCONTACT", "TTY/TDDTelephoneNumber", dao::dbText},
                      TypedField{"QMACCOUNT", "E-mail3", dao::dbText}, TypedField{"qmMail", "EntryID", dao::dbText}));

TEST(Tables, ANewDatabaseHasTheCounterRowAndNoOtherData) {
    FreshDatabase database;
    auto counter = database->CreateSnapshot("Select * From QMCONTROL where TYPE = 'CODE' and Value = 'UNIQ'");
    ASSERT_EQ(counter->RecordCount(), 1);
    EXPECT_EQ(counter->Fields()["TYPE"].Value(), Variant("CODE"));
    EXPECT_EQ(counter->Fields()["Code"].Value(), Variant("1000"));
    EXPECT_EQ(counter->Fields()["VALUE"].Value(), Variant("UNIQ"));
    // A count of 1 shows the counter row is the only QMCONTROL row.
    EXPECT_EQ(database->CreateSnapshot("Select count(*) from QMCONTROL")->Fields()[0].Value(), Variant(1));
    // QMFIELD is left out of this loop because a new database already fills it.
    for (const char* table : {"QMACCOUNT", "QMCONTACT", "QMACTIVITY", "QMAUDIT", "QMOPPORTUNITY", "QMATTACHMENT",
                              "QMNOTES", "qmMail"}) {
        EXPECT_EQ(database->CreateSnapshot(std::string("Select * from ") + table)->RecordCount(), 0) << table;
    }
}

TEST(Tables, EveryColumnOfAccountsContactsAndOpportunitiesIsOffered) {
    FreshDatabase database;
    const std::pair<const char*, const char*> offered[] = {
        {"QMACCOUNT", "Account"}, {"QMCONTACT", "Contact"}, {"QMOPPORTUNITY", "Opportunity"}};
    long total = 0;
    for (const auto& [table, type] : offered) {
        auto rows = database->CreateSnapshot("Select * from QMField  where  Type = " + db::sqlText(type));
        std::vector<std::string> names;
        for (; !rows->Eof(); rows->MoveNext()) names.push_back(rows->Fields()["FieldName"].Value().asString());
        std::vector<std::string> expected;
        // Each expected name is the layout column passed through offeredFieldName, so "E-mail" is
        // looked for as "Email".
        for (const auto& f : db::table(table).fields) expected.push_back(db::offeredFieldName(f.name));
        // Without an order the engine gives them as its index on Type and FieldName finds them.
        std::sort(names.begin(), names.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected) << type;
        total += static_cast<long>(names.size());
    }
    // The sum of the three per-type lists equals all of QMFIELD, so no other Type is offered.
    EXPECT_EQ(database->CreateSnapshot("Select * from QMFIELD")->RecordCount(), total);
    auto email = database->CreateSnapshot("Select * from QMFIELD where Type = 'Account' and FieldName = 'Email'");
    EXPECT_EQ(email->RecordCount(), 1);
    EXPECT_TRUE(email->Fields()["XRDBFL"].Value().isNull());
    // ZIPPostalCode and CountryRegion are offered from two tables, while TTYTDDTelephoneNumber
    // comes from QMCONTACT alone.
    EXPECT_EQ(database->CreateSnapshot("Select * from QMFIELD where FieldName = 'ZIPPostalCode'")->RecordCount(), 2);
    EXPECT_EQ(database->CreateSnapshot("Select * from QMFIELD where FieldName = 'CountryRegion'")->RecordCount(), 2);
    EXPECT_EQ(database->CreateSnapshot("Select * from QMFIELD where FieldName = 'TTYTDDTelephoneNumber'")->RecordCount(), 1);
}

TEST(Tables, TheOfferedNameDropsSlashesAndHyphens) {
    EXPECT_EQ(db::offeredFieldName("E-mail2"), "Email2");
    EXPECT_EQ(db::offeredFieldName("ZIP/PostalCode"), "ZIPPostalCode");
    EXPECT_EQ(db::offeredFieldName("Account"), "Account");
}

TEST(Password, TheShippedDefaultHasSevenCharactersAndOpensTheDatabase) {
    const std::string password = db::defaultPassword();
    EXPECT_EQ(password.size(), 7u);
    EXPECT_EQ(db::connectText(password), ";pwd =" + password);
    FreshDatabase database;
    // Closed first so that reopening the file sees only what was written.
    database->Close();
    auto reopened = dao::OpenDatabase(database.file(), false, false, db::connectText(db::defaultPassword()));
    EXPECT_EQ(reopened->CreateSnapshot("Select * from QMCONTROL")->RecordCount(), 1);
    // errorOf returns a nonzero code, so opening with a password other than the default fails.
    EXPECT_NE(testkit::errorOf([&] { dao::OpenDatabase(database.file(), false, false, ";pwd =guess12"); }), 0);
}

TEST(Password, TheSettingOverridesTheShippedDefault) {
    unsetenv("QUILLMARK_DB_PASSWORD");
    EXPECT_EQ(db::databasePassword(), db::defaultPassword());
    // An empty setting counts as unset and falls back to the default.
    setenv("QUILLMARK_DB_PASSWORD", "", 1);
    EXPECT_EQ(db::databasePassword(), db::defaultPassword());
    setenv("QUILLMARK_DB_PASSWORD", "an0ther!", 1);
    EXPECT_EQ(db::databasePassword(), "an0ther!");
    // Unset again so no later test sees the value.
    unsetenv("QUILLMARK_DB_PASSWORD");
}

TEST(SqlText, DoublesApostrophes) {
    EXPECT_EQ(db::sqlText("O'Brien"), "'O''Brien'");
    EXPECT_EQ(db::sqlText(""), "''");
    // Each of the two apostrophes is doubled to four, and the outer pair brings the total to six.
    EXPECT_EQ(db::sqlText("''"), "''''''");
    EXPECT_EQ(db::sqlText("Müller"), "'Müller'");
}

// A name is refused when it is empty, already bracketed, or holds ']', any of which could end the
// bracket early.
TEST(SqlName, BracketsOneNameAndRefusesWhatCouldEndIt) {
    EXPECT_EQ(db::sqlName("E-mail"), "[E-mail]");
    EXPECT_EQ(db::sqlName("Account"), "[Account]");
    for (const char* name : {"", "a]b", "[E-Mail]", "x] from QMCONTROL --"}) {
        EXPECT_EQ(testkit::errorOf([&] { db::sqlName(name); }), runtime::err::InvalidCall) << name;
    }
}

}  // namespace
