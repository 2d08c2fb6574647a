#pragma once
// The number of the run-time error a call raises, 0 when it raises none: tests state errors as numbers.

#include "platform/runtime/error.h"

namespace testkit {

template <class Call>
int errorOf(Call&& call) {
    try {
        call();
    } catch (const runtime::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

}  // namespace testkit
