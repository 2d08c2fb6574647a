#pragma once
// A public method of a component never lets a run-time error out: it writes its error line and
// gives its failure value instead.

#include "platform/runtime/error.h"

#include <utility>

namespace runtime {

// Runs body and gives its result; a run-time error goes to writeError and failure is given instead.
// Other exceptions are faults and go on.
template <class Result, class WriteError, class Body>
Result atBoundary(Result failure, WriteError&& writeError, Body&& body) {
    try {
        return std::forward<Body>(body)();
    } catch (const RuntimeError& error) {
        writeError(error);
        return failure;
    }
}

// The same for a method that gives nothing.
template <class WriteError, class Body>
void atBoundary(WriteError&& writeError, Body&& body) {
    try {
        std::forward<Body>(body)();
    } catch (const RuntimeError& error) {
        writeError(error);
    }
}

// For a method whose failure value says all there is to say.
inline void writeNoLine(const RuntimeError&) {}

}  // namespace runtime
