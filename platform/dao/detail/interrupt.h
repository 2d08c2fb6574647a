#pragma once
// A request that the statements running in this process stop, made from anywhere: another thread
// or a signal handler (the flag is a lock-free atomic, so setting it is async-signal-safe). It
// stands until a statement notices it; that statement fails with 3059 and its changes are undone.

namespace dao::detail {

void requestInterrupt() noexcept;
bool interruptRequested() noexcept;
// Answers the request: raises 3059.
[[noreturn]] void stopForInterrupt();
// Raises 3059 when a request stands, answering it.
void stopIfInterrupted();

}  // namespace dao::detail
