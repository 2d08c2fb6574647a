#pragma once
// The clock the system reads the date and time from. The command line uses the real one;
// tests install a manual clock and move it, so timers fire on virtual time.

#include "platform/runtime/variant.h"

namespace win {

class Clock {
public:
    virtual ~Clock() = default;
    // Local date and time now, as an OLE date.
    virtual runtime::DateValue now() const = 0;
};

// A clock that stands still until told to move.
class ManualClock : public Clock {
public:
    explicit ManualClock(runtime::DateValue start) : now_(start) {}
    runtime::DateValue now() const override { return now_; }
    void set(runtime::DateValue when) { now_ = when; }
    void advanceMilliseconds(double ms) { now_.serial += ms / 86'400'000.0; }

private:
    runtime::DateValue now_;
};

// The process's clock: the system clock until another is installed.
const Clock& clock();
void setClock(const Clock* clock);  // nullptr puts the system clock back

// Installs a clock for the life of a scope, then puts the previous one back.
class ScopedClock {
public:
    explicit ScopedClock(const Clock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    const Clock* previous_;
};

// The date and time now, today's date (time 0) and the time of day (date 0).
runtime::DateValue now();
runtime::DateValue today();
runtime::DateValue timeOfDay();

}  // namespace win
