#pragma once
// How the dialogs and controls meet failures: a step passes over the four harmless conditions (no
// current record, use of Null, an object not set, a type mismatch); any other failure ends the
// procedure quietly at its boundary.

#include "platform/runtime/boundary.h"
#include "platform/runtime/skip.h"

#include <functional>

namespace common {

inline void passHarmless(const std::function<void()>& step) {
    runtime::skipErrors({runtime::err::NoCurrentRecord, runtime::err::InvalidUseOfNull, runtime::err::ObjectNotSet,
                         runtime::err::TypeMismatch},
                        step);
}

inline void endQuietly(const std::function<void()>& procedure) { runtime::atBoundary(runtime::writeNoLine, procedure); }

}  // namespace common
