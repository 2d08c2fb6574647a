/*
 * Parameterised test of runStep under an ErrorPolicy. Each case gives the error each run of the
 * step raises in turn, how unnamed errors are treated and how many attempts are allowed. The test
 * records every callback into one transcript, counts the runs and names the ending from the result
 * or from the exception that escaped. The policy's silent, logged and special lists are the same
 * in every case, so the cases show how the list a number falls in decides its handling.
 */
#include "platform/runtime/error_policy.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using runtime::ErrorPolicy;
using runtime::RuntimeError;
using runtime::Unnamed;
namespace err = runtime::err;

// Thrown by the special handler, as a caller ends more than the step.
struct EndedBySpecial {};

struct PolicyCase {
    const char* name;
    std::vector<int> raised;  // the error of each run in turn; a run past the list runs through
    Unnamed others;
    int attempts;
    const char* ending;       // "ran through", "passed", "stopped", "special", or "went on <number>"
    const char* transcript;   // what the policy's callbacks were given, in order
    int runs;
};

// Lets gtest print a failing case by its name.
void PrintTo(const PolicyCase& c, std::ostream* out) { *out << c.name; }

class StepUnderPolicy : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(StepUnderPolicy, EndsAsItsRulesSay) {
    const PolicyCase& c = GetParam();
    std::string transcript;
    // Each callback note makes appends its tag, the error number and the description, so the order
    // of log, special and ask calls compares as one string.
    const auto note = [&](const char* what) {
        return [&transcript, what](const RuntimeError& e) {
            transcript += std::string(what) + " " + std::to_string(e.number()) + " " + e.description() + ";";
        };
    };
    const ErrorPolicy policy{.silent = {err::NoCurrentRecord, err::ObjectNotSet},
                             .logged = {err::NotSupported, err::ObjectRequired},
                             .special = {err::ItemInConflict},
                             .others = c.others,
                             .log = note("log"),
                             .handleSpecial = [&](const RuntimeError& e) {
                                 note("special")(e);
                                 // Throwing here shows that an exception from handleSpecial leaves
                                 // runStep, where the test catches it as "special".
                                 throw EndedBySpecial{};
                             },
                             .attempts = c.attempts,
                             .askUser = note("ask")};
    int runs = 0;
    std::string ending;
    try {
        const auto result = runtime::runStep(policy, [&] {
            // Once the runs pass the end of the raised list the step returns normally, so a retry
            // can succeed.
            const std::size_t run = static_cast<std::size_t>(runs++);
            if (run < c.raised.size()) runtime::raise(c.raised[run]);
        });
        // A result that neither ran through nor stopped means the error was passed over.
        ending = result.ranThrough() ? "ran through" : result.stopped ? "stopped" : "passed";
    } catch (const EndedBySpecial&) {
        ending = "special";
    } catch (const RuntimeError& e) {
        ending = "went on " + std::to_string(e.number());
    }
    EXPECT_EQ(ending, c.ending);
    EXPECT_EQ(transcript, c.transcript);
    EXPECT_EQ(runs, c.runs);
}

// With more than one attempt, each failing run with an unnamed error calls askUser and runs the
// step again, up to the number of attempts. With 3 attempts, {6} asks once and succeeds on run 2,
// and four 6s ask three times before the error goes on. A silent number met on a retry ends
// quietly. After the last attempt, others decides, so LogAndStop logs and stops.
INSTANTIATE_TEST_SUITE_P(
    Cases, StepUnderPolicy,
    ::testing::Values(
        PolicyCase{"NoError", {}, Unnamed::GoOn, 1, "ran through", "", 1},
        PolicyCase{"SilentNoCurrentRecord", {3021}, Unnamed::GoOn, 1, "passed", "", 1},
        PolicyCase{"SilentObjectNotSet", {91}, Unnamed::GoOn, 1, "passed", "", 1},
        PolicyCase{"LoggedNotSupported", {438}, Unnamed::GoOn, 1, "passed",
                   "log 438 Object doesn't support this property or method;", 1},
        PolicyCase{"LoggedObjectRequired", {424}, Unnamed::GoOn, 1, "passed", "log 424 Object required;", 1},
        PolicyCase{"SpecialConflict", {4096}, Unnamed::GoOn, 1, "special",
                   "special 4096 The item has been changed by another user.;", 1},
        PolicyCase{"UnknownGoesOn", {13}, Unnamed::GoOn, 1, "went on 13", "", 1},
        PolicyCase{"UnknownPassedOver", {13}, Unnamed::Pass, 1, "passed", "", 1},
        PolicyCase{"UnknownStops", {13}, Unnamed::Stop, 1, "stopped", "", 1},
        PolicyCase{"UnknownLoggedStops", {13}, Unnamed::LogAndStop, 1, "stopped", "log 13 Type mismatch;", 1},
        PolicyCase{"RetrySucceeds", {6}, Unnamed::GoOn, 3, "ran through", "ask 6 Overflow;", 2},
        PolicyCase{"RetryMeetsASilentNumber", {6, 3021}, Unnamed::GoOn, 3, "passed", "ask 6 Overflow;", 2},
        PolicyCase{"RetryIsBounded", {6, 6, 6, 6}, Unnamed::GoOn, 3, "went on 6",
                   "ask 6 Overflow;ask 6 Overflow;ask 6 Overflow;", 3},
        PolicyCase{"RetryThenLoggedStop", {6, 6}, Unnamed::LogAndStop, 2, "stopped",
                   "ask 6 Overflow;ask 6 Overflow;log 6 Overflow;", 2}),
    [](const ::testing::TestParamInfo<PolicyCase>& info) { return std::string(info.param.name); });

}  // namespace
