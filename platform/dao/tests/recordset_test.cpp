// Record sets: positions, EOF and BOF, adding, changing and deleting rows, typed fields, finding.
#include "platform/dao/dao.h"
#include "platform/dao/tests/engines.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/jet_errors.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using dao::testing::errorOf;
using dao::testing::EngineDatabase;
using dao::testing::EngineKind;
using runtime::Variant;
namespace err = runtime::err;

// Each TEST_P below runs against both engines, once per value given at the instantiation at the
// end of the file. SetUp leaves QMAUDIT holding three rows: E1 and E2 of Type MAIL with MailID
// 1001 and 1002, and E3 of Type NOTE with a Null MailID. All other columns stay Null.
class RecordsetTest : public ::testing::TestWithParam<EngineKind> {
protected:
    // Emplaced in SetUp from the test's engine kind. It holds the temporary folder or the server
    // database, so it must live as long as db is used.
    std::optional<EngineDatabase> engine;
    dao::DatabasePtr db;

    void SetUp() override {
        engine.emplace(GetParam());
        // A shorter handle on the same database the engine created.
        db = engine->db;
        db->Execute(
            "CREATE TABLE QMAUDIT (EntryId TEXT(255), Type TEXT(255), Contact TEXT(255), Summary TEXT(255), "
            "MailID DOUBLE, [Date] DATETIME, Size DOUBLE, Done BIT)");
        db->Execute("insert into QMAUDIT (EntryId, Type, Contact, MailID) values ('E1', 'MAIL', 'Anna', 1001)");
        db->Execute("insert into QMAUDIT (EntryId, Type, Contact, MailID) values ('E2', 'MAIL', 'Bert', 1002)");
        db->Execute("insert into QMAUDIT (EntryId, Type, Contact, MailID) values ('E3', 'NOTE', 'Carl', Null)");
    }
};

// No Move is called, yet the dynaset ordered by EntryId already reads E1. The count is only
// required to be at least one here, not all three.
TEST_P(RecordsetTest, ANewSetStandsOnItsFirstRecord) {
    auto rs = db->CreateDynaset("Select * from QMAUDIT order by EntryId");
    EXPECT_FALSE(rs->Eof());
    EXPECT_FALSE(rs->Bof());
    EXPECT_GE(rs->RecordCount(), 1);
    EXPECT_EQ((*rs)["EntryId"].Value(), Variant("E1"));
}

// An empty set is at EOF and BOF together. Every call that needs a current record raises
// NoCurrentRecord instead of doing nothing: reading a field, each Move, Edit and Delete.
TEST_P(RecordsetTest, AnEmptySetIsAtEofAtOnceAndHasNoCurrentRecord) {
    auto rs = db->CreateDynaset("Select * from QMAUDIT where EntryId = 'none'");
    EXPECT_TRUE(rs->Eof());
    EXPECT_TRUE(rs->Bof());
    EXPECT_EQ(rs->RecordCount(), 0);
    EXPECT_EQ(errorOf([&] { (*rs)["EntryId"].Value(); }), err::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->MoveNext(); }), err::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->MoveFirst(); }), err::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->MoveLast(); }), err::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->Edit(); }), err::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->Delete(); }), err::NoCurrentRecord);
}

// The snapshot is ordered descending, so a full walk reads E3, E2, E1 and then leaves the set past
// its last record.
TEST_P(RecordsetTest, MovesWalkTheSetAndStopAtItsEnds) {
    auto rs = db->CreateSnapshot("Select EntryId from QMAUDIT order by EntryId desc");
    std::vector<std::string> seen;
    while (!rs->Eof()) {
        seen.push_back(rs->Fields()[0].Value().asString());
        rs->MoveNext();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"E3", "E2", "E1"}));
    // Once past the end there is no current record, so reading a field raises.
    EXPECT_EQ(errorOf([&] { rs->Fields()[0].Value(); }), err::NoCurrentRecord);
    rs->MoveLast();
    EXPECT_EQ(rs->Fields()[0].Value(), Variant("E1"));
    // Three steps back from E1 pass E2 and E3 and leave the set before its first record. A fourth
    // step from there raises.
    rs->MovePrevious();
    rs->MovePrevious();
    rs->MovePrevious();
    EXPECT_TRUE(rs->Bof());
    EXPECT_EQ(errorOf([&] { rs->MovePrevious(); }), err::NoCurrentRecord);
    // MoveFirst works again after BOF was reached, and the count is exactly 3.
    rs->MoveFirst();
    EXPECT_EQ(rs->Fields()[0].Value(), Variant("E3"));
    EXPECT_EQ(rs->RecordCount(), 3);
}

// The "1 = 2" condition gives an empty set that still carries all eight columns. After Update the
// count rises to 1, but the position stays at EOF. The added row is reached only through the
// bookmark from LastModified.
TEST_P(RecordsetTest, AddNewAndUpdateInsertARowAndKeepTheCurrentOne) {
    auto rs = db->CreateDynaset("Select * from QMAudit where 1 = 2");
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(rs->Fields().Count(), 8);
    rs->AddNew();
    (*rs)["EntryId"] = "E4";
    (*rs)["type"] = "MAIL";
    (*rs)["MailID"] = 1004;
    rs->Update();
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_TRUE(rs->Eof());
    // LastModified gives the bookmark of the row just added. Setting it makes that row current.
    rs->SetBookmark(rs->LastModified());
    EXPECT_EQ((*rs)["EntryId"].Value(), Variant("E4"));
    // A column not assigned before Update reads Null.
    EXPECT_EQ((*rs)["Summary"].Value(), Variant(runtime::Null));
    // The row really reached the table. Reading it with "TYPE" shows again that case does not
    // matter in field names.
    auto check = db->CreateSnapshot("Select * from QMAUDIT where MailID = 1004");
    EXPECT_EQ(check->RecordCount(), 1);
    EXPECT_EQ(check->Fields()["TYPE"].Value(), Variant("MAIL"));
}

// An assignment after Edit can be read back before Update. After Update both this set and a new
// snapshot see it.
TEST_P(RecordsetTest, EditAndUpdateChangeTheCurrentRow) {
    auto rs = db->CreateDynaset("select * from QMAUDIT where EntryId = 'E2'");
    rs->Edit();
    (*rs)["Summary"] = "Offer";
    EXPECT_EQ((*rs)["Summary"].Value(), Variant("Offer"));
    rs->Update();
    EXPECT_EQ((*rs)["Summary"].Value(), Variant("Offer"));
    EXPECT_EQ(db->CreateSnapshot("select Summary from QMAUDIT where EntryId = 'E2'")->Fields()[0].Value(),
              Variant("Offer"));
    rs->Edit();
    (*rs)["Summary"] = "Changed";
    // CancelUpdate drops the pending "Changed", so the field reverts to the stored "Offer".
    rs->CancelUpdate();
    EXPECT_EQ((*rs)["Summary"].Value(), Variant("Offer"));
    // With no Edit or AddNew pending, both Update and a field assignment raise the same error.
    EXPECT_EQ(errorOf([&] { rs->Update(); }), err::UpdateWithoutAddNewOrEdit);
    EXPECT_EQ(errorOf([&] { (*rs)["Summary"] = "x"; }), err::UpdateWithoutAddNewOrEdit);
}

// The set holds E1 and E2. Delete removes E1, but the position stays on the removed row, so
// reading it raises RecordDeleted.
TEST_P(RecordsetTest, DeleteRemovesTheCurrentRow) {
    auto rs = db->CreateDynaset("Select * from QMAUDIT where Type = 'MAIL' order by EntryId");
    rs->Delete();
    EXPECT_EQ(errorOf([&] { (*rs)["EntryId"].Value(); }), err::RecordDeleted);
    EXPECT_EQ(rs->RecordCount(), 1);
    // From the deleted row, MoveNext reaches E2. MovePrevious from E2 then lands on BOF, because
    // E1 is gone.
    rs->MoveNext();
    EXPECT_EQ((*rs)["EntryId"].Value(), Variant("E2"));
    rs->MovePrevious();
    EXPECT_TRUE(rs->Bof());
    // The table drops from three rows to two.
    EXPECT_EQ(db->CreateSnapshot("Select count(*) as n from QMAUDIT")->Fields()[0].Value(), Variant(2));
}

// E5 stores an empty text in Summary and leaves Contact unset. IsNull(Summary) counts E1 to E3 (3
// rows), not E5. Summary = '' finds only E5.
TEST_P(RecordsetTest, NullIsNotEmptyText) {
    db->Execute("insert into QMAUDIT (EntryId, Summary) values ('E5', '')");
    auto rs = db->CreateSnapshot("Select * from QMAUDIT where EntryId = 'E5'");
    EXPECT_EQ(rs->Fields()["Summary"].Value(), Variant(""));
    EXPECT_TRUE(rs->Fields()["Contact"].Value().isNull());
    EXPECT_EQ(db->CreateSnapshot("Select * from QMAUDIT where IsNull(Summary)")->RecordCount(), 3);
    EXPECT_EQ(db->CreateSnapshot("Select * from QMAUDIT where Summary = ''")->RecordCount(), 1);
    auto edit = db->CreateDynaset("Select * from QMAUDIT where EntryId = 'E5'");
    edit->Edit();
    // Assigning runtime::Null and assigning an empty Variant both store Null.
    edit->Fields()["Summary"] = runtime::Null;
    edit->Fields()["Contact"] = Variant();  // Empty is Null
    edit->Update();
    EXPECT_TRUE(edit->Fields()["Summary"].Value().isNull());
    EXPECT_TRUE(edit->Fields()["Contact"].Value().isNull());
}

// Each assignment is converted to its column's type, so the text "1234.5" is stored as the double
// 1234.5. The integer literal 1001 inserted in SetUp reads back as 1001.0.
TEST_P(RecordsetTest, FieldsAreTypedByTheirColumns) {
    auto rs = db->CreateDynaset("Select * from QMAUDIT where EntryId = 'E1'");
    rs->Edit();
    (*rs)["Date"] = runtime::makeDateTime(2001, 12, 31);
    (*rs)["Size"] = "1234.5";
    (*rs)["Done"] = true;
    rs->Update();
    EXPECT_EQ((*rs)["MailID"].Value(), Variant(1001.0));
    EXPECT_EQ((*rs)["Date"].Value(), Variant(runtime::makeDateTime(2001, 12, 31)));
    EXPECT_EQ((*rs)["Size"].Value(), Variant(1234.5));
    EXPECT_EQ((*rs)["Done"].Value(), Variant(true));
    EXPECT_EQ((*rs)["Date"].Type(), dao::dbDate);
    EXPECT_EQ((*rs)["MailID"].Type(), dao::dbDouble);
    EXPECT_EQ((*rs)["Contact"].Type(), dao::dbText);
    EXPECT_EQ((*rs)["Contact"].Size(), 255);
    EXPECT_EQ((*rs)["Done"].Type(), dao::dbBoolean);
    // count(*) yields an integer. sum skips E3's Null MailID: 1001 + 1002 = 2003.0.
    auto counts = db->CreateSnapshot("Select count(*) as NoRec, sum(MailID) as Total from QMAUDIT");
    EXPECT_EQ(counts->Fields()["NoRec"].Value(), Variant(3));
    EXPECT_EQ(counts->Fields()["Total"].Value(), Variant(2003.0));
}

// Text that is not a number (including "") is refused by the DOUBLE column, and text that is not a
// date by DATETIME. 256 characters overflow TEXT(255), while 255 fit exactly.
TEST_P(RecordsetTest, AssignedValuesAreConvertedOrRefused) {
    auto rs = db->CreateDynaset("Select * from QMAUDIT where 1=2");
    rs->AddNew();
    EXPECT_EQ(errorOf([&] { (*rs)["MailID"] = "twelve"; }), err::DataTypeConversion);
    EXPECT_EQ(errorOf([&] { (*rs)["MailID"] = ""; }), err::DataTypeConversion);
    EXPECT_EQ(errorOf([&] { (*rs)["Date"] = "no date"; }), err::DataTypeConversion);
    EXPECT_EQ(errorOf([&] { (*rs)["Summary"] = std::string(256, 'x'); }), err::FieldTooSmall);
    (*rs)["Summary"] = std::string(255, 'x');
    (*rs)["MailID"] = " 42 ";
    (*rs)["Contact"] = 7;
    EXPECT_EQ((*rs)["MailID"].Value(), Variant(42.0));
    EXPECT_EQ((*rs)["Contact"].Value(), Variant("7"));
    // The refused assignments leave the pending row usable, so this Update must succeed.
    rs->Update();
}

// A plain column keeps the table's spelling, so "type" reads "Type". An aliased expression takes
// its alias, and an unaliased one is named Expr1000.
TEST_P(RecordsetTest, FieldsAreFoundByNameInAnyCaseOrByPosition) {
    auto rs = db->CreateSnapshot("Select EntryId, type, MailID * 2 as Twice, MailID + 1 from QMAUDIT where EntryId = 'E1'");
    auto& fields = rs->Fields();
    ASSERT_EQ(fields.Count(), 4);
    EXPECT_EQ(fields[0].Name(), "EntryId");
    EXPECT_EQ(fields[1].Name(), "Type");
    EXPECT_EQ(fields[2].Name(), "Twice");
    EXPECT_EQ(fields[3].Name(), "Expr1000");
    EXPECT_EQ(fields["ENTRYID"].Value(), Variant("E1"));
    EXPECT_EQ(fields["twice"].Value(), Variant(2002.0));
    // An unknown name, and index 4 (one past the last of four fields), both raise
    // ItemNotFoundInCollection.
    EXPECT_EQ(errorOf([&] { fields["Nothing"]; }), err::ItemNotFoundInCollection);
    EXPECT_EQ(errorOf([&] { fields[4]; }), err::ItemNotFoundInCollection);
}

// "MASS" finds the column Maß because names fold as Unicode does, with ß matching SS. "A.ENTRYID"
// finds the table-qualified field in any case.
TEST_P(RecordsetTest, NamesFoldAsUnicodeAndATableQualifiedFieldAnswersToItsOwnName) {
    db->Execute("CREATE TABLE Größen (EntryId TEXT(255), Maß DOUBLE)");
    db->Execute("insert into Größen (EntryId, Maß) values ('E1', 42)");
    auto joined = db->CreateSnapshot("Select * from QMAUDIT a, Größen g where a.EntryId = g.EntryId");
    auto& fields = joined->Fields();
    EXPECT_EQ(fields["MASS"].Value(), Variant(42.0));
    EXPECT_EQ(fields["A.ENTRYID"].Value(), Variant("E1"));
    auto named = db->CreateSnapshot("Select Contact as [t.Who], EntryId as [u.Who] from QMAUDIT where EntryId = 'E2'");
    EXPECT_EQ(named->Fields()["WHO"].Value(), Variant("Bert"));  // the first so named
    // After Close, the Fields reference taken earlier from that set raises ObjectInvalid.
    joined->Close();
    EXPECT_EQ(errorOf([&] { fields["MASS"]; }), err::ObjectInvalid);
}

// A snapshot refuses AddNew, Edit and Delete as read-only. A grouped dynaset reports itself not
// updatable. A dynaset with a computed column can enter Edit, but assigning the computed field
// raises FieldCannotBeUpdated.
TEST_P(RecordsetTest, ASnapshotAndAGroupedSetCannotBeChanged) {
    auto snapshot = db->CreateSnapshot("Select * from QMAUDIT");
    EXPECT_EQ(errorOf([&] { snapshot->AddNew(); }), err::DatabaseReadOnly);
    EXPECT_EQ(errorOf([&] { snapshot->Edit(); }), err::DatabaseReadOnly);
    EXPECT_EQ(errorOf([&] { snapshot->Delete(); }), err::DatabaseReadOnly);
    auto counts = db->CreateDynaset("Select Type, count(*) as n from QMAUDIT group by Type");
    EXPECT_FALSE(counts->Updatable());
    auto computed = db->CreateDynaset("Select EntryId, MailID * 2 as Twice from QMAUDIT");
    computed->Edit();
    EXPECT_EQ(errorOf([&] { computed->Fields()["Twice"] = 3; }), err::FieldCannotBeUpdated);
}

// The set holds only MailIDs 1001 and 1002. FindFirst searches from the first record even though
// MoveLast ran before it. The criterion compares text without regard to case, so 'bert' finds
// Bert.
TEST_P(RecordsetTest, FindFirstLooksFromTheFirstRecord) {
    auto rs = db->CreateDynaset("Select MailID from QMAUDIT where Type = 'MAIL' order by MailID");
    rs->MoveLast();
    rs->FindFirst(" Contact = 'bert' ");  // a field of the table that the set does not show
    EXPECT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->Fields()[0].Value(), Variant(1002.0));
    // Carl is the NOTE row, which is outside the set, so no match is found.
    rs->FindFirst(" Contact = 'Carl' ");
    EXPECT_TRUE(rs->NoMatch());
    rs->FindFirst("MailID > 1000");
    EXPECT_EQ(rs->Fields()[0].Value(), Variant(1001.0));
    // FindNext continues from the current record: from 1001 to 1002.
    rs->FindNext("MailID > 1000");
    EXPECT_EQ(rs->Fields()[0].Value(), Variant(1002.0));
    // A malformed criterion and an unknown name raise different errors.
    EXPECT_EQ(errorOf([&] { rs->FindFirst("MailID >"); }), err::ExpressionSyntax);
    EXPECT_EQ(errorOf([&] { rs->FindFirst("Nothing = 1"); }), err::UnknownNameInExpression);

    // On a grouped snapshot, a criterion may use the aggregate's alias n and the group column.
    // NOTE has n = 1 and MAIL has n = 2.
    auto grouped = db->CreateSnapshot("Select Type, count(*) as n from QMAUDIT group by Type order by Type");
    grouped->FindFirst("n = 1");
    EXPECT_FALSE(grouped->NoMatch());
    EXPECT_EQ(grouped->Fields()["Type"].Value(), Variant("NOTE"));
    grouped->FindFirst("type = 'mail'");
    EXPECT_EQ(grouped->Fields()["n"].Value(), Variant(2));

    // A record added through a set is found in it, though the set's statement would not find it.
    auto empty = db->CreateDynaset("Select * from QMAUDIT where 1 = 2");
    empty->AddNew();
    empty->Fields()["EntryId"] = "E9";
    empty->Fields()["Contact"] = "Dora";
    empty->Update();
    // The added row is found although "1 = 2" excludes it, and the lowercase 'dora' matches Dora.
    empty->FindFirst("Contact = 'dora'");
    EXPECT_FALSE(empty->NoMatch());
    EXPECT_EQ(empty->Fields()["EntryId"].Value(), Variant("E9"));
}

// After Close, every call raises ObjectInvalid, including a second Close.
TEST_P(RecordsetTest, AClosedSetIsNoLongerSet) {
    auto rs = db->CreateSnapshot("Select * from QMAUDIT");
    rs->Close();
    EXPECT_EQ(errorOf([&] { rs->Eof(); }), err::ObjectInvalid);
    EXPECT_EQ(errorOf([&] { rs->Close(); }), err::ObjectInvalid);
}

// engineName turns each engine kind into the suffix File or Server in the test names.
INSTANTIATE_TEST_SUITE_P(Engines, RecordsetTest, ::testing::Values(EngineKind::File, EngineKind::Server),
                         dao::testing::engineName);

}  // namespace
