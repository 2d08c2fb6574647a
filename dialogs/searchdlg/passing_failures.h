#pragma once
// How the search component meets failures: its main procedures pass over the four harmless
// conditions and end quietly at any other; its supporting steps pass over every failure.

#include "platform/runtime/boundary.h"
#include "platform/runtime/skip.h"

#include <functional>

namespace searchdlg {

// No current record, use of Null, an object not set, a type mismatch: the step is passed over.
// Any other failure goes on, to end the procedure.
inline void passHarmless(const std::function<void()>& step) {
    runtime::skipErrors({runtime::err::NoCurrentRecord, runtime::err::InvalidUseOfNull, runtime::err::ObjectNotSet,
                         runtime::err::TypeMismatch},
                        step);
}

// The procedure ends at the failure that reaches here, without a message.
inline void endQuietly(const std::function<void()>& procedure) { runtime::atBoundary(runtime::writeNoLine, procedure); }

}  // namespace searchdlg
