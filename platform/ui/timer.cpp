/*
 * Counts in whole milliseconds on the installed clock: restart sets the due time to now plus the
 * interval. The Desktop, a friend class, asks dueAt whether the timer is due and calls fire. fire
 * restarts the count before raising, so a late tick fires once, and firing_ hides the timer from
 * dueAt while its handler runs.
 */
#include "platform/ui/timer.h"

#include "platform/runtime/members.h"
#include "platform/ui/detail/names.h"
#include "platform/ui/errors.h"
#include "platform/win/clock.h"

#include <cmath>

namespace ui {

Timer::Timer() : Control("Timer") { restart(); }

// Converts a date serial in days to milliseconds, with 86,400,000 ms per day, rounded to the
// nearest.
std::int64_t Timer::clockMilliseconds() { return std::llround(win::now().serial * 86'400'000.0); }

void Timer::restart() { due_ = clockMilliseconds() + interval_; }

void Timer::setInterval(int milliseconds) {
    if (milliseconds < 0 || milliseconds > 65535) err::raise(err::InvalidPropertyValue);
    interval_ = milliseconds;
    restart();
}

void Timer::setEnabled(bool enabled) {
    // Only the change from off to on restarts the count; enabling an enabled timer leaves its due
    // time alone.
    if (enabled && !this->enabled()) restart();
    Control::setEnabled(enabled);
}

std::optional<std::int64_t> Timer::dueAt() const {
    // An interval of 0 never comes due.
    if (!enabled() || interval_ == 0 || firing_) return std::nullopt;
    return due_;
}

void Timer::fire() {
    firing_ = true;
    restart();
    // The guard clears firing_ even when a handler throws.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{firing_};
    onTimer.raise();
}

const runtime::MemberTable& Timer::memberTable() const {
    static const runtime::MemberTable table = runtime::Members<Timer>(Control::memberTable())
                                                  .property("Interval", &Timer::interval, &Timer::setInterval);
    return table;
}

}  // namespace ui
