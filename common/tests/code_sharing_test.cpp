// Two processes drawing codes from one installation at the same time never get the same code.
#include "common/tests/foundation_fixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

// Declared here so that posix_spawn can give each drawer this test process's own environment.
extern char** environ;

namespace common {
namespace {

using testing::FoundationTest;

// Runs the drawer program with the root and the count as its arguments, and its standard output
// (descriptor 1) opened onto the output file, created or truncated. Gives the child's pid, or -1
// when posix_spawn fails, which the ASSERT_GT checks below catch.
pid_t startDrawer(const std::filesystem::path& root, int count, const std::filesystem::path& output) {
    std::vector<std::string> all{COMMON_TEST_CODE_DRAWER, root.string(), std::to_string(count)};
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Gives the child's exit code, or -1 when waitpid fails or the child ended without exiting
// normally, for example from a signal, so a crash never reads as exit 0.
int waitFor(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(FoundationTest, TwoProcessesDrawingFiveHundredCodesEachGetAThousandDifferentCodes) {
    install();
    constexpr int Codes = 500;
    const auto firstOut = installation.root() / "first.out";
    const auto secondOut = installation.root() / "second.out";
    // Both drawers are started before either is waited for, so their draws can overlap on the one
    // database.
    const pid_t first = startDrawer(installation.root(), Codes, firstOut);
    const pid_t second = startDrawer(installation.root(), Codes, secondOut);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_EQ(waitFor(first), 0);
    EXPECT_EQ(waitFor(second), 0);

    std::set<std::string> codes;
    int drawn = 0;
    for (const auto& output : {firstOut, secondOut}) {
        std::ifstream in(output);
        for (std::string code; std::getline(in, code); ++drawn) {
            // A line of "-1" is the generator's answer for a failed draw.
            EXPECT_TRUE(code != "-1" && !code.empty()) << code;
            codes.insert(code);
        }
    }
    // There are 2 × 500 = 1000 lines, and the set also holds 1000, so no code came twice. A fresh
    // installation's counter stands at 1000, so the thousand draws must be exactly 1001 to 2000.
    // All of these have four digits, so the set's text order is also numeric order.
    EXPECT_EQ(drawn, 2 * Codes);
    EXPECT_EQ(codes.size(), static_cast<std::size_t>(2 * Codes));
    EXPECT_EQ(*codes.begin(), "1001");
    EXPECT_EQ(*codes.rbegin(), "2000");
}

}  // namespace
}  // namespace common
