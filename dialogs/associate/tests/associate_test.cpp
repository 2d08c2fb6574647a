// The program associate as a person uses it, through the scripted user: the size it shows, its
// refusals, the store names and rows of an association, the notice before the first configuration,
// and that a file is either stored with its rows or left untouched.
#include "common/tests/foundation_fixture.h"
#include "controls/namectl/qm_name.h"
#include "db/password.h"
#include "dialogs/associate/associate_program.h"
#include "dialogs/associate/file_store.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/ui/buttons.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/form.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/text_box.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace associate {
namespace {

namespace fs = std::filesystem;

// Each test starts from a fresh installation holding one account (500) and one contact (600).
class AssociateTest : public common::testing::FoundationTest {
protected:
    void SetUp() override {
        install();
        database = openDatabase();
        // The doubled quote stores the account name as O'Neil Ltd.
        database->Execute("insert into QMACCOUNT (AccountId, Account, IsSynchronised) values ('500', 'O''Neil Ltd', '1')");
        database->Execute("insert into QMCONTACT (ContactId, Contact, FirstName, LastName, IsSynchronised) "
                          "values ('600', 'Ann Lee', 'Ann', 'Lee', '1')");
    }
    // Reopening is needed after the fork test closes the shared connection.
    dao::DatabasePtr openDatabase() {
        return dao::OpenDatabase(installation.path("D:\\Data\\Quillmark.MDB"), false, false,
                                 db::connectText(db::defaultPassword()));
    }
    // Writes a file of length "x" bytes and returns its path as the window shows it.
    std::string source(const std::string& name, std::size_t length = 5) {
        const std::string path = "C:\\Files\\" + name;
        writeFile(path, std::string(length, 'x'));
        return path;
    }
    // One run of the program; the action acts in its window.
    ProgramRun run(const std::function<void(ui::Form&)>& action) {
        // The action is queued before runProgram, so it runs when the window appears, inside the
        // modal show.
        desktop.user().expectWindow("Associate file to", action);
        return runProgram();
    }
    void choose(ui::Form& w, const std::string& path) {
        // The answer is queued before the click, so the file chooser returns this path.
        desktop.user().expectFile(path);
        w.get<ui::CommandButton>("Asft__Cmd").click();
    }
    // Tab leaves the picker, which resolves the typed name to its record; the advanced-search test
    // checks this through QMId.
    static void pick(ui::Form& w, const std::string& type, const std::string& name) {
        w.get<ui::ComboBox>("Type__Com").choose(type);
        auto& picker = w.get<namectl::QMName>("Srch__Txt");
        picker.nameBox().setFocus();
        picker.nameBox().type(name);
        w.pressTab();
    }
    static void ok(ui::Form& w) { w.get<ui::CommandButton>("Okay__Cmd").click(); }
    static void closeWindow(ui::Form& w) { w.get<ui::CommandButton>("Canc__Cmd").click(); }
    // Joins each row's fields with "|", with nulls as empty text, so rows compare as plain
    // strings.
    std::vector<std::string> rows(const std::string& sql) {
        std::vector<std::string> found;
        auto set = database->CreateSnapshot(sql);
        for (; !set->Eof(); set->MoveNext()) {
            std::string line;
            for (int i = 0; i < set->Fields().Count(); ++i) {
                line += (i ? "|" : "") + runtime::textOrEmpty(set->Fields()[i].Value());
            }
            found.push_back(line);
        }
        return found;
    }
    std::vector<std::string> store() {
        std::vector<std::string> names;
        std::error_code none;
        // With the error code, a store folder never created yields an empty list instead of
        // throwing.
        for (const auto& entry : fs::directory_iterator(installation.path("D:\\Documents"), none)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    dao::DatabasePtr database;
};

TEST_F(AssociateTest, ShowsTheSizeInBytesUpTo1024AndInKilobytesAbove) {
    const struct {
        std::size_t length;
        const char* size;
        const char* unit;
    } cases[] = {{0, "0", "Bytes"}, {1024, "1024", "Bytes"}, {1025, "1.00", "KB"}, {2048, "2.00", "KB"},
                 {1536 * 1024, "1536.00", "KB"}};
    for (const auto& c : cases) {
        run([&](ui::Form& w) {
            // The unit label stays hidden until a file is chosen.
            EXPECT_FALSE(w.get<ui::Label>("Byte__Lbl", 2).visible());
            choose(w, source("sized.bin", c.length));
            EXPECT_EQ(w.get<ui::TextBox>("Asft__Txt").text(), "C:\\Files\\sized.bin");
            EXPECT_EQ(w.get<ui::Label>("Size__Lbl", 0).caption(), "Size");
            EXPECT_EQ(w.get<ui::Label>("Size__Lbl", 1).caption(), c.size) << c.length;
            EXPECT_EQ(w.get<ui::Label>("Byte__Lbl", 2).caption(), c.unit) << c.length;
            EXPECT_TRUE(w.get<ui::Label>("Byte__Lbl", 2).visible());
            closeWindow(w);
        });
    }
}

TEST_F(AssociateTest, RefusesWhatCannotBeAssociatedAndStoresNothing) {
    const struct {
        const char* file;  // "" chooses none
        const char* type;
        const char* name;
        const char* message;
        bool fileKept;
    } cases[] = {
        {"", "Account", "O'Neil Ltd", "Select a file to be associated ", false},
        {"offer.doc", "Account", "", "Select an Account to associate a file", true},
        {"offer.doc", "Contact", "", "Select a Contact to associate a file", true},
        {"associate.exe", "Account", "O'Neil Ltd", "Selected file cannot be associated", false},
        {"ASSOCIATE.EXE ", "Contact", "Ann Lee", "Selected file cannot be associated", false},
    };
    for (const auto& c : cases) {
        const auto result = run([&](ui::Form& w) {
            if (*c.file) choose(w, source(c.file));
            pick(w, c.type, c.name);
            // The message is queued before OK; each case expects exactly one refusal.
            desktop.user().expectBox({.text = c.message, .answer = ui::vbOK, .caption = "Quillmark", .buttons = {}});
            ok(w);
            EXPECT_TRUE(w.visible()) << c.message;
            // A refused program file also clears the file box, while a missing owner keeps the
            // chosen file.
            EXPECT_EQ(w.get<ui::TextBox>("Asft__Txt").text().empty(), !c.fileKept) << c.message;
            closeWindow(w);
        });
        EXPECT_FALSE(result.stored) << c.message;
    }
    // After every refusal, neither table gained a row and the store folder was never filled.
    EXPECT_TRUE(rows("select * from QMATTACHMENT").empty());
    EXPECT_TRUE(rows("select * from QMAUDIT").empty());
    EXPECT_TRUE(store().empty());
}

TEST_F(AssociateTest, TwoFilesOfOneNameAreStoredAsNameAndName_1WithARowEach) {
    const struct {
        const char* folder;
        const char* type;
        const char* name;
        bool move;
    } cases[] = {{"C:\\One\\", "Account", "O'Neil Ltd", false}, {"C:\\Two\\", "Contact", "Ann Lee", true}};
    for (const auto& c : cases) {
        const std::string path = std::string(c.folder) + "price list.pdf";
        writeFile(path, "12345");
        const auto result = run([&](ui::Form& w) {
            choose(w, path);
            pick(w, c.type, c.name);
            if (c.move) w.get<ui::OptionButton>("Move__Opt").setValue(true);
            ok(w);
        });
        ASSERT_TRUE(result.stored) << result.failure;
        // A copy leaves the source in place; a move removes it.
        EXPECT_EQ(fs::exists(installation.path(path)), !c.move);
    }
    // The second file gets "_1" before its extension, and its content is the second source.
    EXPECT_EQ(store(), (std::vector<std::string>{"price list.pdf", "price list_1.pdf"}));
    EXPECT_EQ(readFile("D:\\Documents\\price list_1.pdf"), "12345");
    // The comparison column yields True only when EntryId and AttachmentId hold the same code.
    EXPECT_EQ(rows("select OldFileName, NewFileName, FileSize, EntryId = AttachmentId from QMATTACHMENT "
                   "order by NewFileName"),
              (std::vector<std::string>{"price list.pdf|price list.pdf|5|True", "price list.pdf|price list_1.pdf|5|True"}));
    // Each audit row fills only the owner columns of its type. Ordering by Contactid puts the
    // account row first.
    EXPECT_EQ(rows("select Type, Account, Accountid, Contact, Contactid, Summary, [size], Date, Createdon, Createdtime "
                   "from QMAUDIT order by Contactid"),
              (std::vector<std::string>{
                  "Document|O'Neil Ltd|500|||price list.pdf|5|31/12/2001|31/12/2001|14:05:09",
                  "Document|||Ann Lee|600|price list.pdf|5|31/12/2001|31/12/2001|14:05:09"}));
    // A count of 2 shows that each audit row's entryid matches an attachment row.
    EXPECT_EQ(rows("select count(*) from QMAUDIT A, QMATTACHMENT T where A.entryid = T.EntryId"),
              std::vector<std::string>{"2"});
}

TEST_F(AssociateTest, TheAdvancedSearchPicksTheRecordOfTheChosenTypeAndAnotherTypeEmptiesThePick) {
    const auto result = run([&](ui::Form& w) {
        pick(w, "Account", "O'Neil Ltd");
        auto& picker = w.get<namectl::QMName>("Srch__Txt");
        EXPECT_EQ(runtime::textOrEmpty(picker.QMId), "500");
        // Changing the type empties both the picked id and the typed name.
        w.get<ui::ComboBox>("Type__Com").choose("Contact");
        EXPECT_EQ(runtime::textOrEmpty(picker.QMId), "");
        EXPECT_EQ(picker.nameBox().text(), "");
        // The search window's title follows the chosen type; double-clicking a grid cell picks
        // that record into the picker.
        desktop.user().expectWindow("Search Contacts", [](ui::Form& search) {
            search.get<ui::MSFlexGrid>("Sear__Grd").doubleClickCell(1, 2);
        });
        w.get<ui::CommandButton>("Adsr__Cmd").click();
        EXPECT_EQ(picker.nameBox().text(), "Ann Lee");
        choose(w, source("letter.txt"));
        ok(w);
    });
    ASSERT_TRUE(result.stored) << result.failure;
    EXPECT_EQ(rows("select Contact, Contactid, Account, Summary from QMAUDIT"),
              std::vector<std::string>{"Ann Lee|600||letter.txt"});
}

// safeStoreName is checked directly, then through associateFile with a title that differs from the
// source's own name.
TEST_F(AssociateTest, AnUnsafeFileNameIsStoredUnderAPlainNameInsideTheStore) {
    const struct {
        const char* title;
        const char* stored;
    } cases[] = {
        {"..\\..\\evil.txt", "evil.txt"},
        {"....txt", "txt"},
        {"a..b..pdf", "a.b.pdf"},
        {"-rf.txt", "rf.txt"},
        {"O'Neil \"final\".doc", "ONeil final.doc"},
        {"Müller Überblick ß.pdf", "Muller Uberblick ss.pdf"},
        {"报告.pdf", "__.pdf"},
        {"a|b*c?.txt", "a_b_c_.txt"},
        {"\"\"", "document"},
    };
    for (const auto& c : cases) EXPECT_EQ(safeStoreName(c.title), c.stored) << c.title;

    writeFile("C:\\Files\\odd", "data");
    // The store name comes from the title, not from the source file, whose name is "odd".
    const auto stored = associateFile(*database, "D:",
                                      {.source = installation.path("C:\\Files\\odd"),
                                       .title = "-..\\'O\"Reilly' Überblick.pdf",
                                       .length = 4,
                                       .owner = {.contact = false, .id = "500", .name = "O'Neil Ltd"},
                                       .move = false});
    EXPECT_EQ(stored.storeName, "OReilly Uberblick.pdf");
    EXPECT_EQ(store(), std::vector<std::string>{"OReilly Uberblick.pdf"});
    // OldFileName keeps the title exactly as given, unsafe characters included.
    EXPECT_EQ(rows("select OldFileName, NewFileName from QMATTACHMENT"),
              std::vector<std::string>{"-..\\'O\"Reilly' Überblick.pdf|OReilly Uberblick.pdf"});
}

TEST_F(AssociateTest, AwaitingTheFirstConfigurationOnlyTheNoticeIsShown) {
    // An empty marker file in the system directory is enough to stop the program.
    writeFile("C:\\WINDOWS\\SYSTEM\\QmConfig.Txt", "");
    desktop.user().expectBox({.text = "Please configure Quillmark by signing on to MS Outlook",
                              .answer = ui::vbOK,
                              .caption = "Quillmark",
                              .buttons = {}});
    EXPECT_FALSE(runProgram().stored);
    // No window at all was opened; only the notice was answered.
    EXPECT_TRUE(desktop.user().windows().empty());
}

Association movedContract(const fs::path& source) {
    // Length 8 matches the eight bytes of "contract".
    return {.source = source,
            .title = "contract.pdf",
            .length = 8,
            .owner = {.contact = false, .id = "500", .name = "O'Neil Ltd"},
            .move = true};
}

TEST_F(AssociateTest, AMoveKilledBetweenCopyAndRemovalLosesNothing) {
    writeFile("C:\\Files\\contract.pdf", "contract");
    const fs::path source = installation.path("C:\\Files\\contract.pdf");
    // The parent closes its connection before the fork, so the child opens its own.
    database->Close();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto own = openDatabase();
        // The seam kills the child after the copy and both rows, just before the source would be
        // removed. _exit runs only if the kill did not happen, and the signal assertion then
        // fails.
        associateFile(*own, "D:", movedContract(source), [] { ::raise(SIGKILL); });
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    database = openDatabase();
    // Both the source and the stored copy exist, and each row points at the stored name.
    EXPECT_EQ(readFile("C:\\Files\\contract.pdf"), "contract");
    EXPECT_EQ(readFile("D:\\Documents\\contract.pdf"), "contract");
    EXPECT_EQ(store(), std::vector<std::string>{"contract.pdf"});
    EXPECT_EQ(rows("select NewFileName from QMATTACHMENT"), std::vector<std::string>{"contract.pdf"});
    EXPECT_EQ(rows("select Summary from QMAUDIT"), std::vector<std::string>{"contract.pdf"});
}

TEST_F(AssociateTest, AFailureBeforeTheRowsLeavesTheFileWhereItWasAndTheStoreEmpty) {
    writeFile("C:\\Files\\contract.pdf", "contract");
    // Without QMATTACHMENT the second part of writeRows fails. Because the step is indivisible,
    // the audit row is not kept either.
    database->Execute("drop table QMATTACHMENT");
    EXPECT_THROW(associateFile(*database, "D:", movedContract(installation.path("C:\\Files\\contract.pdf"))),
                 runtime::RuntimeError);
    // The failure comes before removal, so even a move leaves the source in place, and the catch
    // removed the copy.
    EXPECT_EQ(readFile("C:\\Files\\contract.pdf"), "contract");
    EXPECT_TRUE(store().empty());
    EXPECT_TRUE(rows("select * from QMAUDIT").empty());
}

}  // namespace
}  // namespace associate
