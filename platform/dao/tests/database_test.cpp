// Opening, keying and sharing a database file; statements, table definitions and indivisible steps.
#include "platform/dao/dao.h"
#include "platform/dao/detail/log_syncer.h"
#include "platform/dao/detail/sqlite_connection.h"
#include "platform/dao/tests/temp_folder.h"
#include "platform/runtime/jet_errors.h"

#include <sqlcipher/sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace {

using dao::testing::descriptionOf;
using dao::testing::errorOf;
using dao::testing::TempFolder;
namespace err = runtime::err;

// The connect text used by every opening here; passwordOf takes "Secret7" from it, the same key
// the journal-mode test gives sqlite3_key by hand, so the two must change together.
const std::string Connect = ";pwd =Secret7";

// gtest builds a new fixture object for each test, so every test gets its own TempFolder and file.
class DatabaseTest : public ::testing::Test {
protected:
    TempFolder folder;
    // Declared after folder because it is initialised from it; swapping the two members would read
    // folder before it is constructed.
    std::filesystem::path file = folder / "Quillmark.MDB";

    // Makes the keyed file with one table and a single CODE row of '1000'; later counts start from
    // that row, so 800 inserts give 801 and one insert gives 2.
    dao::DatabasePtr create() {
        auto db = dao::CreateDatabase(file, Connect);
        db->Execute("CREATE TABLE QMCONTROL (TYPE TEXT(255), CODE TEXT(255), [Value] TEXT(255))");
        db->Execute("insert into QMCONTROL values ('CODE', '1000', 'UNIQ')");
        return db;
    }
};

TEST_F(DatabaseTest, ANewFileIsEncryptedAndOpensWithItsPassword) {
    create()->Close();
    std::ifstream in(file, std::ios::binary);
    // Filled with zeros so that a file shorter than 16 bytes still compares as 16 bytes.
    std::string head(16, '\0');
    in.read(head.data(), 16);
    // The length form of the constructor keeps the header's final zero byte, which the plain
    // literal constructor would drop; an encrypted file must not begin with the plain SQLite
    // header.
    EXPECT_NE(head, std::string("SQLite format 3\0", 16));

    auto db = dao::OpenDatabase(file, false, false, Connect);
    auto rs = db->CreateSnapshot("Select * From QMCONTROL where TYPE = 'CODE' and Value = 'UNIQ'");
    // "Code" finds the column CODE, so field lookup ignores case.
    EXPECT_EQ(rs->Fields()["Code"].Value(), runtime::Variant("1000"));
}

TEST_F(DatabaseTest, AWrongPasswordGivesTheEnginesOwnMessage) {
    create()->Close();
    try {
        // A wrong key gets the number NotValidPassword, but the description is the engine's own
        // not-a-database text.
        dao::OpenDatabase(file, false, false, ";pwd =Wrong12");
        FAIL() << "opened with a wrong password";
    } catch (const runtime::RuntimeError& e) {
        EXPECT_EQ(e.number(), err::NotValidPassword);
        EXPECT_EQ(e.description(), sqlite3_errstr(SQLITE_NOTADB));
    }
    // With no password at all, the same file is reported as UnrecognizedDatabaseFormat, so the
    // number depends on whether a password was given.
    EXPECT_EQ(errorOf([&] { dao::OpenDatabase(file, false, false, ""); }), err::UnrecognizedDatabaseFormat);
}

TEST_F(DatabaseTest, AFileThatIsNoDatabaseGivesTheEnginesOwnMessage) {
    std::ofstream(folder / "notes.txt") << "These are notes, not a database. They go on for a while to fill a page."
                                        << std::string(4096, 'x');
    // A text file opened with a password gets the engine's own description too.
    EXPECT_EQ(descriptionOf([&] { dao::OpenDatabase(folder / "notes.txt", false, false, Connect); }),
              sqlite3_errstr(SQLITE_NOTADB));
}

// The names in the folder: what an opening left beside the file shows here.
std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    // The names are sorted so the result can be compared with an expected vector whatever order
    // the directory lists them in.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Reads the whole file as raw bytes; a missing file gives an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// "This process cannot write the file", put in while it lives: root may write every file, so the
// tests cannot take it from the file system.
class CannotWrite : public dao::ScopedWriteAccess {
public:
    // The predicate allows writing every path except the one given; the path is moved into the
    // lambda, so the object keeps its own copy.
    explicit CannotWrite(std::filesystem::path file)
        : ScopedWriteAccess([file = std::move(file)](const std::filesystem::path& asked) { return asked != file; }) {}
};

TEST_F(DatabaseTest, AnEmptyOrForeignFileIsNoDatabaseWhicheverWayItIsOpenedAndStaysAsItWas) {
    struct Opening {
        const char* name;
        bool exclusive;
        bool readOnly;
        bool unwritable;
    };
    // The unwritable case asks to write but is blocked by CannotWrite, which differs from asking
    // for read-only.
    const Opening openings[] = {{"shared", false, false, false},
                                {"exclusive", true, false, false},
                                {"read-only", false, true, false},
                                {"unwritable", false, false, true}};
    // Sizes 0, 2 and 4128 bytes: an empty file, one too short to hold a header, and a page and
    // more of text.
    const std::string contents[] = {"", "QM", "These are notes, not a database." + std::string(4096, 'x')};
    for (const std::string& content : contents) {
        for (const Opening& opening : openings) {
            // Each content and opening is tried with and without a password, which makes 3 × 4 × 2
            // = 24 runs.
            for (const std::string& connect : {Connect, std::string()}) {
                // Reads, for example, "shared, 2 bytes, password: 1" and names the run in any
                // failed expectation.
                const std::string what = std::string(opening.name) + ", " + std::to_string(content.size()) +
                                         " bytes, password: " + std::to_string(!connect.empty());
                // Rewriting the file on every run restores its content, so each run starts from
                // the same bytes.
                std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
                // The write block exists only for unwritable runs and ends with the iteration,
                // before the file is rewritten.
                std::optional<CannotWrite> unwritable;
                if (opening.unwritable) unwritable.emplace(file);
                // Stays 0 if no exception is thrown, so an opening that succeeds fails the
                // expectation below.
                int number = 0;
                std::string description;
                try {
                    dao::OpenDatabase(file, opening.exclusive, opening.readOnly, connect);
                } catch (const runtime::RuntimeError& e) {
                    number = e.number();
                    description = e.description();
                }
                // Even the empty file is refused; only the presence of a password chooses the
                // number.
                EXPECT_EQ(number, connect.empty() ? err::UnrecognizedDatabaseFormat : err::NotValidPassword) << what;
                EXPECT_EQ(description, sqlite3_errstr(SQLITE_NOTADB)) << what;
                // The file keeps its bytes, so a failed opening does not write to it.
                EXPECT_EQ(bytesOf(file), content) << what;
                // No log, shared-memory or other file is left beside it.
                EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"Quillmark.MDB"}) << what;
            }
        }
    }
}

TEST_F(DatabaseTest, AFileThatCannotBeWrittenIsReadOnlyLeavesNothingBesideItAndOpensNormallyOnceItCan) {
    create()->Close();
    // The bytes of the closed file, used to show that an unwritable opening and its close change
    // nothing.
    const std::string closed = bytesOf(file);
    for (const bool readOnlyAsked : {false, true}) {
        // Lives for one iteration only, so the final opening below can write again.
        CannotWrite unwritable(file);
        auto db = dao::OpenDatabase(file, false, readOnlyAsked, Connect);
        // Not updatable even when writing was asked for, because the block makes the opening
        // read-only.
        EXPECT_FALSE(db->Updatable());
        auto rs = db->CreateSnapshot("Select CODE from QMCONTROL where TYPE = 'CODE'");
        EXPECT_EQ(rs->Fields()[0].Value(), runtime::Variant("1000"));
        // A write is refused with DatabaseReadOnly, not with an I/O error.
        EXPECT_EQ(errorOf([&] { db->Execute("insert into QMCONTROL values ('Status', '1001', 'Open')"); }),
                  err::DatabaseReadOnly);
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"Quillmark.MDB"}) << readOnlyAsked;
        db->Close();
        EXPECT_EQ(bytesOf(file), closed);
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"Quillmark.MDB"}) << readOnlyAsked;
    }

    auto db = dao::OpenDatabase(file, false, false, Connect);
    EXPECT_TRUE(db->Updatable());
    db->Execute("insert into QMCONTROL values ('Status', '1001', 'Open')");
    EXPECT_EQ(db->RecordsAffected(), 1);
}

TEST_F(DatabaseTest, AFileThatCannotBeWrittenIsReadThroughTheLogOfAWriterStillAtWork) {
    // The writer stays open, so its insert can still be in the write-ahead log rather than in the
    // main file.
    auto writer = create();
    writer->Execute("insert into QMCONTROL values ('Status', '1001', 'Open')");
    // The block starts only after the writer has opened.
    CannotWrite unwritable(file);
    auto reader = dao::OpenDatabase(file, false, false, Connect);
    EXPECT_FALSE(reader->Updatable());
    auto rs = reader->CreateSnapshot("Select count(*) as NoRec from QMCONTROL");
    // 2 is the created row plus the writer's insert, so a reader that cannot write still reads
    // what the log holds.
    EXPECT_EQ(rs->Fields()["NoRec"].Value(), runtime::Variant(2));
}

TEST_F(DatabaseTest, AMissingFileIsNotMadeByOpening) {
    // An opening does not create a missing file: it fails with CouldNotFindFile and leaves nothing
    // behind.
    EXPECT_EQ(errorOf([&] { dao::OpenDatabase(folder / "none.mdb", false, false, Connect); }), err::CouldNotFindFile);
    EXPECT_FALSE(std::filesystem::exists(folder / "none.mdb"));
    create();
    // Creating over an existing file is refused rather than replacing it.
    EXPECT_EQ(errorOf([&] { dao::CreateDatabase(file, Connect); }), err::DatabaseAlreadyExists);
}

TEST_F(DatabaseTest, ThePasswordIsTakenFromTheConnectText) {
    // A blank before '=' is allowed.
    EXPECT_EQ(dao::passwordOf(";pwd =abc1234"), "abc1234");
    // The key is matched regardless of case.
    EXPECT_EQ(dao::passwordOf(";PWD=abc"), "abc");
    // The value runs to the next ';' and keeps the blanks inside it.
    EXPECT_EQ(dao::passwordOf("DATABASE=x;pwd =a b;"), "a b");
    // Without a pwd entry the password is empty.
    EXPECT_EQ(dao::passwordOf(""), "");
}

TEST_F(DatabaseTest, TheFileKeepsAWriteAheadLog) {
    create()->Close();
    auto db = dao::OpenDatabase(file, false, false, Connect);
    sqlite3* raw = nullptr;
    // A second raw handle, beside the dao's, reads the journal mode the file was left in.
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    // The key must be given before any statement reads the file; 7 is its length in bytes.
    sqlite3_key(raw, "Secret7", 7);
    // Reads the pages at 4096 bytes, the page size also used in the log-size limit further below.
    sqlite3_exec(raw, "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(raw, "PRAGMA journal_mode", -1, &statement, nullptr);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    // The journal mode is stored in the file, so a separate handle sees "wal".
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))), "wal");
    sqlite3_finalize(statement);
    sqlite3_close(raw);
}

TEST_F(DatabaseTest, ExecuteCountsTheRowsItChangedAndRefusesASelect) {
    auto db = create();
    db->Execute("insert into QMCONTROL values ('Status', '1001', 'Open')");
    db->Execute("insert into QMCONTROL values ('Status', '1002', 'Won')");
    db->Execute("Update QMCONTROL set Value = 'Lost' where TYPE = 'Status'");
    // Both Status rows are changed, so the count is 2.
    EXPECT_EQ(db->RecordsAffected(), 2);
    // The desktop form "Delete *" is accepted.
    db->Execute("Delete * from QMCONTROL where CODE = '1001'");
    EXPECT_EQ(db->RecordsAffected(), 1);
    db->Execute("Delete from QMCONTROL where CODE = 'none'");
    // No matching rows is not an error; the count becomes 0.
    EXPECT_EQ(db->RecordsAffected(), 0);
    // Execute refuses statements that return rows.
    EXPECT_EQ(errorOf([&] { db->Execute("Select * from QMCONTROL"); }), err::CannotExecuteSelect);
}

TEST_F(DatabaseTest, TableDefinitionsAreReadAgainOnRefresh) {
    auto db = create();
    // A reference held across Refresh, so Refresh must update this same collection.
    auto& defs = db->TableDefs();
    ASSERT_EQ(defs.Count(), 1);
    // Lookup ignores case, and Name returns the name as it was created.
    EXPECT_EQ(defs.Item("qmcontrol").Name(), "QMCONTROL");
    EXPECT_EQ(defs.Item(0).Fields().size(), 3u);
    EXPECT_EQ(defs.Item(0).Fields()[0].type, dao::dbText);
    // TEXT(255) gives a text field of size 255.
    EXPECT_EQ(defs.Item(0).Fields()[0].size, 255);

    auto other = dao::OpenDatabase(file, false, false, Connect);
    // A table added through another opening, after defs was read.
    other->Execute("CREATE TABLE qmMail (EntryID TEXT(255), Received DATETIME, Size DOUBLE)");
    // defs still holds what it read before, so the new table is not found until Refresh.
    EXPECT_EQ(errorOf([&] { defs.Item("QMMAIL"); }), err::ItemNotFoundInCollection);
    defs.Refresh();
    EXPECT_EQ(defs.Count(), 2);
    EXPECT_EQ(defs.Item("QMMAIL").Fields()[1].type, dao::dbDate);
    EXPECT_EQ(defs.Item("QMMAIL").Fields()[2].type, dao::dbDouble);
    // The other connection's table is found by a statement without a refresh.
    db->Execute("insert into QMMAIL (EntryID) values ('E1')");
    EXPECT_EQ(db->RecordsAffected(), 1);
}

TEST_F(DatabaseTest, AClosedDatabaseAndItsRecordSetsAreNoLongerSet) {
    auto db = create();
    auto rs = db->CreateDynaset("Select * from QMCONTROL");
    db->Close();
    // After Close, both the database and a record set made earlier fail with ObjectInvalid.
    EXPECT_EQ(errorOf([&] { db->CreateSnapshot("Select * from QMCONTROL"); }), err::ObjectInvalid);
    EXPECT_EQ(errorOf([&] { rs->MoveNext(); }), err::ObjectInvalid);
    EXPECT_FALSE(db->IsOpen());
}

TEST_F(DatabaseTest, AnIndivisibleStepIsUndoneWhenItFails) {
    auto db = create();
    EXPECT_EQ(errorOf([&] {
                  // RunIndivisibly undoes the update and then rethrows the error to the caller.
                  db->RunIndivisibly([&] {
                      db->Execute("Update QMCONTROL set CODE = '2000' where TYPE = 'CODE'");
                      runtime::raise(runtime::err::InvalidCall);
                  });
              }),
              runtime::err::InvalidCall);
    auto rs = db->CreateSnapshot("Select CODE from QMCONTROL where TYPE = 'CODE'");
    // The update was undone, so CODE is still 1000.
    EXPECT_EQ(rs->Fields()[0].Value(), runtime::Variant("1000"));

    db->RunIndivisibly([&] {
        auto counter = db->CreateDynaset("Select * From QMCONTROL where TYPE = 'CODE' and Value = 'UNIQ'");
        // The read and its increment happen in one step, so 1000 becomes 1001.
        const long code = std::stol(counter->Fields()["Code"].Value().asString());
        counter->Edit();
        counter->Fields()["Code"] = std::to_string(code + 1);
        counter->Update();
    });
    auto after = db->CreateSnapshot("Select CODE from QMCONTROL where TYPE = 'CODE'");
    EXPECT_EQ(after->Fields()[0].Value(), runtime::Variant("1001"));
}

TEST_F(DatabaseTest, AnUpdateIsSeenAtOnceByAnotherConnection) {
    auto db = create();
    // Read-only: a connection of its own, where a second opening for writing would share the first's.
    auto other = dao::OpenDatabase(file, false, true, Connect);
    // 1 = 2 selects no rows; the set is used only to add one.
    auto rs = db->CreateDynaset("Select * from QMCONTROL where 1 = 2");
    rs->AddNew();
    rs->Fields()["TYPE"] = "Status";
    rs->Fields()["CODE"] = "1001";
    // Update writes without any step around it, so the other connection counts 2 rows.
    rs->Update();
    auto seen = other->CreateSnapshot("Select count(*) as NoRec from QMCONTROL");
    EXPECT_EQ(seen->Fields()["NoRec"].Value(), runtime::Variant(2));
}

TEST_F(DatabaseTest, AFailedStepInsideAStepUndoesOnlyItsOwnWrites) {
    auto db = create();
    db->RunIndivisibly([&] {
        db->Execute("Update QMCONTROL set CODE = '2000' where TYPE = 'CODE'");
        EXPECT_EQ(errorOf([&] {
                      // The inner step fails; only its insert is undone, and the outer update
                      // stays.
                      db->RunIndivisibly([&] {
                          db->Execute("insert into QMCONTROL values ('Status', 'Open', 'S')");
                          runtime::raise(runtime::err::InvalidCall);
                      });
                  }),
                  runtime::err::InvalidCall);
        // An inner step that succeeds keeps its row as part of the outer step.
        db->RunIndivisibly([&] { db->Execute("insert into QMCONTROL values ('Status', 'Won', 'S')"); });
    });
    auto rows = db->CreateSnapshot("Select CODE from QMCONTROL order by CODE");
    std::vector<std::string> codes;
    for (; !rows->Eof(); rows->MoveNext()) codes.push_back(rows->Fields()[0].Value().asString());
    // '1000' became '2000', 'Open' was undone, and 'Won' was kept; digits sort before letters.
    EXPECT_EQ(codes, (std::vector<std::string>{"2000", "Won"}));
}

// Two components of one process opening one file: one connection, so one step of either holds
// the other's writes too, and closing one leaves the other working.
TEST_F(DatabaseTest, OpeningsOfOneFileInOneProcessShareTheirStepsAndCloseApart) {
    create()->Close();
    auto first = dao::OpenDatabase(file, false, false, Connect);
    // The same file, named through "." as another spelling of its path.
    auto second = dao::OpenDatabase(folder / "." / "Quillmark.MDB", false, false, Connect);
    EXPECT_EQ(errorOf([&] {
                  first->RunIndivisibly([&] {
                      // The write goes through second inside a step of first, and is undone when
                      // first's step fails.
                      second->Execute("Update QMCONTROL set CODE = '2000' where TYPE = 'CODE'");
                      runtime::raise(runtime::err::InvalidCall);
                  });
              }),
              runtime::err::InvalidCall);
    auto kept = second->CreateSnapshot("Select CODE from QMCONTROL where TYPE = 'CODE'");
    // The undone update shows that the two openings share their steps.
    EXPECT_EQ(kept->Fields()[0].Value(), runtime::Variant("1000"));

    auto ofFirst = first->CreateSnapshot("Select CODE from QMCONTROL");
    first->Close();
    // Closing first invalidates its record sets, but second and its snapshot keep working.
    EXPECT_EQ(errorOf([&] { ofFirst->MoveFirst(); }), err::ObjectInvalid);
    EXPECT_TRUE(second->IsOpen());
    kept->MoveFirst();
    // second can still write after first is closed.
    second->Execute("Update QMCONTROL set CODE = '3000' where TYPE = 'CODE'");
    EXPECT_EQ(second->RecordsAffected(), 1);

    // A wrong password is refused even while the file is open with the right one.
    EXPECT_EQ(errorOf([&] { dao::OpenDatabase(file, false, false, ";pwd =Wrong12"); }), err::NotValidPassword);
}

// Commits whose wait for the disk is left to a thread: seen at once, checkpointed as any other,
// and a wait asked for, the end of the scope or the closing of the file waits for them.
TEST_F(DatabaseTest, CommitsSyncedInTheBackgroundAreSeenAtOnceAndStillCheckpointed) {
    auto db = create();
    // A read-only opening, which has a connection of its own.
    auto other = dao::OpenDatabase(file, false, true, Connect);
    const std::string large(6000, 'x');  // two pages or more a commit
    {
        // Syncs for db are handed to a thread for the length of this scope.
        dao::BackgroundSyncs syncs(*db);
        // 800 commits of two pages or more each, so at least 1600 log pages without checkpoints.
        for (int i = 0; i < 800; ++i) {
            db->RunIndivisibly([&] { db->Execute("insert into QMCONTROL values ('Row', '" + large + "', 'S')"); });
        }
        auto seen = other->CreateSnapshot("Select count(*) as NoRec from QMCONTROL");
        // 801 is the 800 inserts plus the created row, seen at once through the other connection.
        EXPECT_EQ(seen->Fields()["NoRec"].Value(), runtime::Variant(801));
        // Waiting for the disk reports no error while the syncs succeed.
        EXPECT_NO_THROW(syncs.awaitDisk());
        db->RunIndivisibly([&] { db->Execute("insert into QMCONTROL values ('Row', 'last', 'S')"); });
        // finish is called explicitly here, inside the scope.
        syncs.finish();
    }
    // Without checkpoints the log would hold every commit: well over a thousand pages.
    EXPECT_LT(std::filesystem::file_size(file.string() + "-wal"), 1100u * (4096 + 24));
    // The database is still writable after the scope has ended.
    db->Execute("Update QMCONTROL set CODE = '2000' where TYPE = 'CODE'");
    EXPECT_EQ(db->RecordsAffected(), 1);

    // A second BackgroundSyncs on the same db, after the first has finished.
    dao::BackgroundSyncs closed(*db);
    db->RunIndivisibly([&] { db->Execute("Update QMCONTROL set CODE = '3000' where TYPE = 'CODE'"); });
    db->Close();
    // finish after Close still does not throw.
    EXPECT_NO_THROW(closed.finish());
}

// A log that did not reach the disk is reported by every wait after it, not by the first alone:
// what it held may be lost, and what waits for it must not go on as if it were there.
TEST(LogSyncer, AFailedSyncIsReportedByEveryWaitAfterIt) {
    // The folder does not exist, so any sync of this log fails.
    dao::detail::LogSyncer syncer("/no/such/folder/file.db-wal");
    // Before any request, wait reports success.
    EXPECT_TRUE(syncer.wait());  // nothing asked yet
    syncer.request();
    EXPECT_FALSE(syncer.wait());
    EXPECT_TRUE(syncer.failed());
    // The failure stays recorded: a later wait still reports it.
    EXPECT_FALSE(syncer.wait());
}

// A prepared statement is kept for its text when given back: one text in use twice at once runs
// twice apart, and the statement kept afterwards starts from its first row again.
TEST(StatementCache, ATextInUseTwiceRunsTwiceAndIsKeptReset) {
    TempFolder folder;
    // A connection made directly, without the dao layer.
    dao::detail::SqliteConnection connection((folder / "kept.mdb").string(), dao::detail::Opening::Create, false, "Secret7");
    connection.execute("CREATE TABLE T (N INTEGER)");
    connection.execute("INSERT INTO T VALUES (1), (2)");
    // In the second round the statements given back at the end of the first are used again, so
    // they must start from the first row.
    for (int round = 0; round < 2; ++round) {
        auto outer = connection.prepare("SELECT N FROM T ORDER BY N");
        // The same text is prepared while outer is still held, so inner must be a separate
        // statement.
        auto inner = connection.prepare("SELECT N FROM T ORDER BY N");
        ASSERT_TRUE(outer.step());
        ASSERT_TRUE(inner.step());
        ASSERT_TRUE(inner.step());
        // outer is still on row 1 while inner has reached row 2.
        EXPECT_EQ(outer.columnInt64(0), 1) << round;
        EXPECT_EQ(inner.columnInt64(0), 2) << round;
    }
}

}  // namespace
