#pragma once
// "A failing step is passed over and the next one runs", written once.

#include "platform/runtime/error.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

namespace runtime {

// Runs the step; a run-time error is passed over and returned. Other exceptions are faults and go on.
template <class Step>
std::optional<RuntimeError> skipErrors(Step&& step) {
    try {
        std::forward<Step>(step)();
        return std::nullopt;
    } catch (const RuntimeError& e) {
        return e;
    }
}

// Passes over only the named error numbers; any other run-time error goes on to the caller.
template <class Step>
std::optional<RuntimeError> skipErrors(std::initializer_list<int> numbers, Step&& step) {
    try {
        std::forward<Step>(step)();
        return std::nullopt;
    } catch (const RuntimeError& e) {
        if (std::find(numbers.begin(), numbers.end(), e.number()) == numbers.end()) throw;
        return e;
    }
}

}  // namespace runtime
