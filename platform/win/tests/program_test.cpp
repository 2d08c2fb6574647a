/*
 * Tests startProgram by running real processes. Arguments must reach the program without any shell
 * reading them, and a missing program must raise the file-not-found error number.
 */
#include "platform/win/program.h"

#include "platform/runtime/error.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <fstream>

namespace {

TEST(StartProgram, ArgumentsReachTheProgramAsTheyStand) {
    // The process id in the file name keeps concurrent runs from writing to the same file.
    auto out = std::filesystem::temp_directory_path() / ("qm-start-" + std::to_string(getpid()));
    // An argument that a shell would read as a second command must stay one argument.
    int pid = win::startProgram("/bin/sh", {"-c", "printf '%s' \"$0\" > " + out.string(), "a; touch /tmp/qm-x"});
    // The test reads its result only after the child has run, so it must reap the child itself.
    ASSERT_GT(pid, 0);
    // Without this wait the file could still be empty or absent when it is read.
    waitpid(pid, nullptr, 0);
    std::ifstream in(out);
    std::string written((std::istreambuf_iterator<char>(in)), {});
    // With sh -c, $0 is the first argument after the script, so the whole string arriving intact
    // shows that the semicolon was not read as a second command.
    EXPECT_EQ(written, "a; touch /tmp/qm-x");
    std::filesystem::remove(out);
}

TEST(StartProgram, AMissingProgramIsFileNotFound) {
    try {
        win::startProgram("/no/such/program");
        FAIL() << "expected an error";
    } catch (const runtime::RuntimeError& e) {
        // The error is checked by number, not only by type, because the header promises 53 for a
        // program that cannot be run.
        EXPECT_EQ(e.number(), runtime::err::FileNotFound);
    }
}

}  // namespace
