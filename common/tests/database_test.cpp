// Opening the installation's database, the component pattern, the code generator and the logs.
#include "common/code_generator.h"
#include "common/component_database.h"
#include "common/qm_quill.h"
#include "common/tests/foundation_fixture.h"
#include "platform/runtime/convert.h"
#include "testkit/error_of.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace common {
namespace {

using testing::FoundationTest;

// The engine's own words for a file that does not open with the default password.
std::string engineMessageFor(const std::filesystem::path& file) {
    // Opens the file directly with the default password and gives the runtime error's description.
    // This is the exact text the component is expected to show, and "opened" is what comes back if
    // the file does open.
    try {
        dao::OpenDatabase(file, false, false, db::connectText(db::defaultPassword()));
    } catch (const runtime::RuntimeError& e) {
        return e.description();
    }
    return "opened";
}

// At most one of the flags is set, and it chooses what lies at the database path; with none set, a
// proper database is made there.
struct OpenCase {
    std::string name;
    std::string kind;  // the [DATABASE] value
    bool wrongPassword = false;
    bool noDatabase = false;
    bool emptyFile = false;
    std::string report;  // "engine" for the engine's own message
};

class DatabaseOpening : public FoundationTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(DatabaseOpening, OpensOrReportsOnceAndLeavesNoDatabase) {
    const OpenCase& c = GetParam();
    // Data drive D: puts the database at D:\Data\Quillmark.MDB, and the kind is written as the
    // case gives it.
    writeConfiguration("[BRANVEL DRIVE]\nD:\n[DATABASE]\n" + c.kind + "\n");
    const auto file = installation.path("D:\\Data\\Quillmark.MDB");
    std::filesystem::create_directories(file.parent_path());
    // A database under another password, which the default password cannot open.
    if (c.wrongPassword) db::createDatabase(file, "Another")->Close();
    else if (c.emptyFile) std::ofstream{file};
    else if (!c.noDatabase) createDatabase()->Close();
    // "engine" is turned into text only after the file is made, so the expectation is the engine's
    // message for this very file.
    const std::string report = c.report == "engine" ? engineMessageFor(file) : c.report;
    if (!report.empty()) desktop.user().expectBox({.text = report, .answer = ui::vbOK, .caption = "Quillmark",
                                                   .buttons = ui::vbOKOnly});

    QMQuill quill(Component::MailAddin);
    // Any failure leaves openDatabase false, no database held and the configuration marked
    // unusable.
    EXPECT_EQ(quill.openDatabase(), report.empty());
    EXPECT_EQ(quill.database() != nullptr, report.empty());
    EXPECT_EQ(quill.configurationUsable(), report.empty());
    // The failed open must not write anything into the empty file.
    if (c.emptyFile) {
        EXPECT_EQ(std::filesystem::file_size(file), 0u);
    }
}

// With a wrong password, the Oracle and SqlServer kinds give the fixed server message even though
// a local file is opened, while the Access kind gives the engine's own words. A missing file is
// reported with the configured Windows path.
INSTANTIATE_TEST_SUITE_P(
    Cases, DatabaseOpening,
    ::testing::Values(
        OpenCase{.name = "Opens", .kind = "0", .report = ""},
        OpenCase{.name = "AccessKindFailingGivesTheEngineMessage", .kind = "0", .wrongPassword = true,
                 .report = "engine"},
        OpenCase{.name = "OracleKindFailingGivesTheServerMessage", .kind = "1", .wrongPassword = true,
                 .report = "Server connection is not successfull. Aborting!!!"},
        OpenCase{.name = "SqlServerKindFailingGivesTheServerMessage", .kind = "2", .wrongPassword = true,
                 .report = "Server connection is not successfull. Aborting!!!"},
        OpenCase{.name = "EmptyFileGivesTheEngineMessageAndStaysEmpty", .kind = "0", .emptyFile = true,
                 .report = "engine"},
        OpenCase{.name = "MissingFileGivesThePath", .kind = "0", .noDatabase = true,
                 .report = "D:\\Data\\Quillmark.MDB isn't a valid path.  Make sure that the path name is spelled "
                           "correctly or database is available."}),
    [](const auto& info) { return info.param.name; });

// The database exists, but without a configuration file the only box is the configuration report
// and nothing is opened.
TEST_F(FoundationTest, WithoutAConfigurationFileNoDatabaseIsOpened) {
    createDatabase()->Close();
    desktop.user().expectBox("Quillmark.ini is not available in the Windows system directory.", ui::vbOK);
    QMQuill quill(Component::MailAddin);
    EXPECT_FALSE(quill.openDatabase());
    EXPECT_EQ(quill.database(), nullptr);
}

// The expected box is the engine's message itself, and the shown text is then searched for the
// default password as a substring.
TEST_F(FoundationTest, TheEngineMessageNeverShowsThePassword) {
    writeConfiguration("[DATABASE]\n0\n");
    const auto file = installation.path("D:\\Data\\Quillmark.MDB");
    std::filesystem::create_directories(file.parent_path());
    db::createDatabase(file, "Another")->Close();
    desktop.user().expectBox(engineMessageFor(file), ui::vbOK);
    QMQuill(Component::MailAddin).openDatabase();
    ASSERT_EQ(desktop.user().boxes().size(), 1u);
    EXPECT_EQ(desktop.user().boxes()[0].text.find(db::defaultPassword()), std::string::npos);
}

// After setDaoDatabase, isDbPassed is true, load uses the handed-in database as it is, and unload
// leaves it open. Without one, load opens its own, distinct database, and unload closes it and
// clears the pointer.
TEST_F(FoundationTest, AHandedInDatabaseIsUsedAndNeverClosedOneOpenedHereIsClosedOnUnload) {
    install();
    auto callers = dao::OpenDatabase(installation.path("D:\\Data\\Quillmark.MDB"), false, false,
                                     db::connectText(db::defaultPassword()));
    {
        QMQuill quill(Component::SearchDlg);
        ComponentDatabase component(quill);
        component.setDaoDatabase(callers);
        EXPECT_TRUE(component.isDbPassed());
        EXPECT_TRUE(component.load());
        EXPECT_EQ(component.database(), callers);
        component.unload();
    }
    // This is checked after the component is gone, so neither unload nor destruction closed the
    // caller's database.
    EXPECT_TRUE(callers->IsOpen());

    QMQuill quill(Component::SearchDlg);
    ComponentDatabase component(quill);
    EXPECT_FALSE(component.isDbPassed());
    EXPECT_TRUE(component.load());
    const dao::DatabasePtr own = component.database();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, callers);
    component.unload();
    EXPECT_FALSE(own->IsOpen());
    EXPECT_EQ(component.database(), nullptr);
}

// ScopedWriteAccess answers that every path but the database can be written. The open still
// succeeds, read-only and with the configuration usable, after a box that says so.
TEST_F(FoundationTest, ADatabaseThatCannotBeWrittenIsOpenedReadOnlyAndSaidSo) {
    install();
    const auto file = installation.path("D:\\Data\\Quillmark.MDB");
    // Root may write every file: the decision is put in rather than taken from the file system.
    std::optional<dao::ScopedWriteAccess> cannotWrite(
        std::in_place, [&](const std::filesystem::path& asked) { return asked != file; });
    desktop.user().expectBox({.text = "D:\\Data\\Quillmark.MDB cannot be written. It is opened read-only.",
                              .answer = ui::vbOK, .caption = "Quillmark", .buttons = ui::vbOKOnly});
    {
        QMQuill quill(Component::MailAddin);
        EXPECT_TRUE(quill.openDatabase());
        ASSERT_NE(quill.database(), nullptr);
        EXPECT_FALSE(quill.database()->Updatable());
        EXPECT_TRUE(quill.configurationUsable());
    }
    // Resetting the optional ends the override, so the second open sees the file as writable.
    cannotWrite.reset();
    // The read-only open must leave the database alone in its folder, with no other file made
    // beside it.
    EXPECT_EQ(std::vector<std::filesystem::path>(std::filesystem::directory_iterator(file.parent_path()), {}),
              std::vector<std::filesystem::path>{file});

    QMQuill quill(Component::MailAddin);
    EXPECT_TRUE(quill.openDatabase());
    EXPECT_TRUE(quill.database()->Updatable());
    // The first draw is 1001, so the read-only session wrote nothing to the counter, which install
    // set at 1000.
    EXPECT_EQ(quill.newUniqueCode(), "1001");
}

// The counter value put in the row, the code expected from the draw and the row's Code afterwards.
struct CodeCase {
    std::string name;
    std::optional<runtime::Variant> counter;  // none: no counter row
    std::string code;
    std::optional<runtime::Variant> after;    // the row's Code afterwards
};

class CodeGenerator : public FoundationTest, public ::testing::WithParamInterface<CodeCase> {};

// Every CODE row is removed first, so the case alone decides whether a counter row with TYPE CODE
// and Value UNIQ exists.
TEST_P(CodeGenerator, HandsOutTheNextCodeOrNone) {
    const CodeCase& c = GetParam();
    auto database = createDatabase();
    database->Execute("Delete * from QMCONTROL where TYPE = 'CODE'");
    if (c.counter) {
        auto row = database->CreateDynaset("Select * from QMCONTROL");
        row->AddNew();
        row->Fields()["TYPE"] = "CODE";
        row->Fields()["Value"] = "UNIQ";
        row->Fields()["CODE"] = *c.counter;
        row->Update();
    }
    EXPECT_EQ(newUniqueCode(database.get()), c.code);
    auto row = database->CreateSnapshot("Select * From QMCONTROL where TYPE = 'CODE' and Value = 'UNIQ'");
    if (!c.after) {
        EXPECT_TRUE(row->Eof());
    } else {
        ASSERT_FALSE(row->Eof());
        EXPECT_EQ(row->Fields()["Code"].Value(), *c.after);
    }
}

// 1044 gives 1045, written back as text. Without a row the answer is empty text and no row is
// made. A null, a non-number or 2147483647 (the largest 32-bit signed value, so the next would
// overflow) gives "-1" and leaves the row as it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, CodeGenerator,
    ::testing::Values(CodeCase{"Counter1044Gives1045", runtime::Variant("1044"), "1045", runtime::Variant("1045")},
                      CodeCase{"NoCounterRowGivesEmptyText", std::nullopt, "", std::nullopt},
                      CodeCase{"NullCounterGivesMinusOneUnchanged", runtime::Variant(runtime::NullValue{}), "-1",
                               runtime::Variant(runtime::NullValue{})},
                      CodeCase{"CounterNotANumberGivesMinusOneUnchanged", runtime::Variant("abc"), "-1",
                               runtime::Variant("abc")},
                      CodeCase{"CounterAtTheEndOfItsRangeGivesMinusOneUnchanged", runtime::Variant("2147483647"),
                               "-1", runtime::Variant("2147483647")}),
    [](const auto& info) { return info.param.name; });

TEST_F(FoundationTest, ACodeDrawnInsideAStepIsPartOfIt) {
    auto database = createDatabase();
    database->Execute("Delete * from QMCONTROL where TYPE = 'CODE'");
    // The counter stands one below the end, so one draw succeeds and the next reaches the end.
    database->Execute("Insert into QMCONTROL (TYPE, [Value], CODE) values ('CODE', 'UNIQ', '2147483646')");
    // A step that fails after its draw takes the code back with it.
    EXPECT_THROW(database->RunIndivisibly([&] {
        EXPECT_EQ(newUniqueCode(database.get()), "2147483647");
        // The failure after the draw undoes it, so the next step draws 2147483647 again.
        runtime::raise(runtime::err::OperationFailed);
    }),
                 runtime::RuntimeError);
    // A draw that fails inside a step leaves the step's own writes, and the step goes on.
    database->RunIndivisibly([&] {
        EXPECT_EQ(newUniqueCode(database.get()), "2147483647");
        database->Execute("Insert into QMCONTROL (TYPE, [Value], CODE) values ('Status', 'Won', 'S')");
        // The failing draw gives "-1" without throwing, so the step finishes and keeps its Status
        // row.
        EXPECT_EQ(newUniqueCode(database.get()), "-1");
    });
    EXPECT_FALSE(database->CreateSnapshot("Select * From QMCONTROL where TYPE = 'Status'")->Eof());
    // The counter keeps the second step's draw.
    EXPECT_EQ(database->CreateSnapshot("Select * From QMCONTROL where TYPE = 'CODE'")->Fields()["Code"].Value(),
              runtime::Variant("2147483647"));
}

// With no database opened the draw gives "-1", and isCode rejects "-1", empty text and "False".
TEST_F(FoundationTest, WithoutADatabaseTheGeneratorGivesMinusOne) {
    EXPECT_EQ(QMQuill(Component::MailAddin).newUniqueCode(), "-1");
    EXPECT_FALSE(isCode("-1"));
    EXPECT_FALSE(isCode(""));
    EXPECT_FALSE(isCode("False"));
    EXPECT_TRUE(isCode("1001"));
}

// install sets the counter at 1000, so draws through one QMQuill follow it.
TEST_F(FoundationTest, SuccessiveCodesThroughTheFoundationFollowTheCounter) {
    install();
    QMQuill quill(Component::MailAddin);
    ASSERT_TRUE(quill.openDatabase());
    EXPECT_EQ(quill.newUniqueCode(), "1001");
    EXPECT_EQ(quill.newUniqueCode(), "1002");
}

// The clock's date gives 011231 in each file name. The CM and WO logs lie on the data drive and
// the NT log on the local drive. Each entry is "text : HH:MM:SS" followed by CRLF, with the time
// of its own write, so after the minute's advance the later entries read 14:06:09.
TEST_F(FoundationTest, LogsGoToTheirDrivesDatedFilesOneLinePerEntryWithTheUsersTime) {
    writeConfiguration("[LOCAL DRIVE]\nC:\n[BRANVEL DRIVE]\nD:\n");
    QMQuill quill(Component::MailAddin);
    ASSERT_TRUE(quill.readConfiguration());
    quill.writeComFile("Started");
    clock.advanceMilliseconds(60'000);
    quill.writeComFile("Database opened");
    quill.writeMailLog("Mail");
    quill.writeInspectorLog("Inspector");
    EXPECT_EQ(readFile("D:\\CM011231.LOG"), "Started : 14:05:09\r\nDatabase opened : 14:06:09\r\n");
    EXPECT_EQ(readFile("D:\\WO011231.LOG"), "Mail : 14:06:09\r\n");
    EXPECT_EQ(readFile("C:\\NT011231.LOG"), "Inspector : 14:06:09\r\n");
}

// Folders that do not exist are not created, and the writes raise nothing the test sees.
TEST_F(FoundationTest, ALogFolderThatDoesNotExistGetsNothingAndTheCallerGoesOn) {
    writeConfiguration("[LOCAL DRIVE]\nC:\\NOWHERE\n[BRANVEL DRIVE]\nD:\\NOWHERE\n");
    QMQuill quill(Component::MailAddin);
    ASSERT_TRUE(quill.readConfiguration());
    quill.writeComFile("Started");
    quill.writeMailLog("Mail");
    quill.writeInspectorLog("Inspector");
    EXPECT_FALSE(std::filesystem::exists(installation.path("D:\\NOWHERE")));
    EXPECT_FALSE(std::filesystem::exists(installation.path("C:\\NOWHERE")));
}

}  // namespace
}  // namespace common
