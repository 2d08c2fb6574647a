#pragma once
// "A failing step is passed over and the next one runs" in its simplest form: every run-time error,
// or the named numbers, passed over without a word (error_policy.h has the full form).

#include "platform/runtime/error_policy.h"

#include <initializer_list>
#include <optional>

namespace runtime {

// Runs the step; a run-time error is passed over and returned. Other exceptions are faults and go on.
inline std::optional<RuntimeError> skipErrors(const std::function<void()>& step) {
    return runStep({.others = Unnamed::Pass}, step).error;
}

// Passes over only the named error numbers; any other run-time error goes on to the caller.
inline std::optional<RuntimeError> skipErrors(std::initializer_list<int> numbers, const std::function<void()>& step) {
    return runStep({.silent = numbers}, step).error;
}

}  // namespace runtime
