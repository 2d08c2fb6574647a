/*
 * Holds the process-wide stop request as one atomic flag; the check that finds it set clears it
 * before raising, so one request stops one statement.
 */
#include "platform/dao/detail/interrupt.h"

#include "platform/runtime/error.h"
#include "platform/runtime/jet_errors.h"

#include <atomic>

namespace dao::detail {

namespace {

std::atomic<bool> requested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

void requestInterrupt() noexcept { requested.store(true); }

// Relaxed is enough: the flag carries no other data with it.
bool interruptRequested() noexcept { return requested.load(std::memory_order_relaxed); }

void stopForInterrupt() {
    requested.store(false);
    runtime::raise(runtime::err::OperationCanceled, "Operation canceled by user.");
}

void stopIfInterrupted() {
    if (interruptRequested()) stopForInterrupt();
}

}  // namespace dao::detail
