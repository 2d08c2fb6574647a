#pragma once
// "A failing step is skipped and the next one runs", with the rules of the caller declared in one
// place: which error numbers pass silently, which are logged and passed, which the caller handles
// itself, what becomes of every other number, and how often a step may be run again.

#include "platform/runtime/error.h"

#include <functional>
#include <optional>
#include <vector>

namespace runtime {

// What becomes of an error number the policy does not name.
enum class Unnamed {
    GoOn,        // it goes on to the caller
    Pass,        // it is passed over without a word
    Stop,        // the result tells the caller to stop; nothing is raised
    LogAndStop,  // it is logged and the result tells the caller to stop; nothing is raised
};

struct ErrorPolicy {
    std::vector<int> silent{};   // passed over without a word
    std::vector<int> logged{};   // written through log, then passed over
    std::vector<int> special{};  // handed to handleSpecial, which may raise to end more than the step
    Unnamed others = Unnamed::GoOn;
    std::function<void(const RuntimeError&)> log{};
    std::function<void(const RuntimeError&)> handleSpecial{};
    // With more than one attempt, an unnamed error is shown through askUser and the step runs
    // again, up to this many runs in all; the error of the last run then goes where `others` says.
    int attempts = 1;
    std::function<void(const RuntimeError&)> askUser{};
};

// How a step ended: it ran through, or it met an error the policy kept from the caller.
struct StepResult {
    std::optional<RuntimeError> error{};
    bool stopped = false;  // the error was an unnamed one the policy takes as the end of the caller's work

    bool ranThrough() const { return !error; }
};

// Runs the step under the policy. Exceptions other than run-time errors are faults and go on.
StepResult runStep(const ErrorPolicy& policy, const std::function<void()>& step);

}  // namespace runtime
