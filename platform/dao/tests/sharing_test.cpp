// Several processes write one file at once: each waits for the other, none fails, nothing is lost.
#include "platform/dao/dao.h"
#include "platform/dao/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

// environ is declared here so posix_spawn can pass the test's own environment to each writer.
extern char** environ;

namespace {

using dao::testing::TempFolder;
using runtime::Variant;

// The fixture creates the file with this password, and each writer receives it to open that file.
const std::string Password = "Secret7";

// Starts the writer with its output in a file; gives its process id.
pid_t startWriter(const std::vector<std::string>& args, const std::filesystem::path& output) {
    // DAO_TEST_WRITER becomes argv[0]. posix_spawn takes it as a path and does not search PATH for
    // it.
    std::vector<std::string> all{DAO_TEST_WRITER};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers stay valid because all outlives the spawn call.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The writer's standard output, descriptor 1, goes to the output file, truncated first. The
    // codes test reads its results from there.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // -1 marks a failed start, which the ASSERT_GT checks catch.
    if (rc != 0) return -1;
    return pid;
}

// Returns the exit code, or -1 if waitpid fails or the process did not exit normally. Only a clean
// exit 0 passes the checks.
int waitFor(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SharingTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::filesystem::path file = folder / "Quillmark.MDB";

    // The file is closed before any writer starts. QMCONTROL's CODE row starts its counter at
    // '1000'.
    void SetUp() override {
        auto db = dao::CreateDatabase(file, ";pwd =" + Password);
        db->Execute("CREATE TABLE QMAUDIT (EntryId TEXT(255), Type TEXT(255), Summary TEXT(255), MailID DOUBLE)");
        db->Execute("CREATE INDEX AuditEntry ON QMAUDIT (EntryId)");
        db->Execute("CREATE TABLE QMCONTROL (TYPE TEXT(255), CODE TEXT(255), [Value] TEXT(255))");
        db->Execute("insert into QMCONTROL values ('CODE', '1000', 'UNIQ')");
        db->Close();
    }
};

// Both writers run at once with 150 rows each. Each of a writer's rows must end with Summary
// 'changed by <tag>', and the table must hold 2 x 150 = 300 rows in all.
TEST_F(SharingTest, TwoProcessesAddingAndChangingRowsAtOnceBothFinishWithEveryRow) {
    constexpr int Rows = 150;
    pid_t first = startWriter({file.string(), Password, "rows", "first", std::to_string(Rows)}, folder / "first.out");
    pid_t second = startWriter({file.string(), Password, "rows", "second", std::to_string(Rows)}, folder / "second.out");
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_EQ(waitFor(first), 0);
    EXPECT_EQ(waitFor(second), 0);

    auto db = dao::OpenDatabase(file, false, false, ";pwd =" + Password);
    for (const std::string tag : {"first", "second"}) {
        auto rows = db->CreateSnapshot("Select count(*) as n from QMAUDIT where EntryId like '" + tag +
                                       "-*' and Summary = 'changed by " + tag + "'");
        EXPECT_EQ(rows->Fields()["n"].Value(), Variant(Rows)) << tag;
    }
    EXPECT_EQ(db->CreateSnapshot("Select count(*) from QMAUDIT")->Fields()[0].Value(), Variant(2 * Rows));
}

// Each writer prints 100 codes. 200 distinct values between 1001 and 1200 can only be that whole
// range, so no code was drawn twice or skipped.
TEST_F(SharingTest, CodesDrawnByTwoProcessesAtOnceAreAllDifferent) {
    constexpr int Codes = 100;
    pid_t first = startWriter({file.string(), Password, "codes", std::to_string(Codes)}, folder / "first.out");
    pid_t second = startWriter({file.string(), Password, "codes", std::to_string(Codes)}, folder / "second.out");
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_EQ(waitFor(first), 0);
    EXPECT_EQ(waitFor(second), 0);

    std::set<long> codes;
    for (const char* name : {"first.out", "second.out"}) {
        std::ifstream in(folder / name);
        long code;
        int n = 0;
        while (in >> code) {
            codes.insert(code);
            ++n;
        }
        EXPECT_EQ(n, Codes) << name;
    }
    EXPECT_EQ(codes.size(), 2u * Codes);
    EXPECT_EQ(*codes.begin(), 1001);
    EXPECT_EQ(*codes.rbegin(), 1000 + 2 * Codes);
    auto db = dao::OpenDatabase(file, false, false, ";pwd =" + Password);
    // The counter row is left at the last code drawn, '1200'.
    EXPECT_EQ(db->CreateSnapshot("Select CODE from QMCONTROL where TYPE = 'CODE'")->Fields()[0].Value(),
              Variant(std::to_string(1000 + 2 * Codes)));
}

}  // namespace
