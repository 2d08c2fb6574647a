/*
 * Provides the process clock: either the system clock, which turns local time into an OLE date
 * serial (days since 1899-12-30 plus a fraction of the day), or a clock installed through one
 * shared pointer. now, today and timeOfDay all read clock(), so installing a manual clock moves
 * all three. ScopedClock saves the pointer it replaces and restores it, so nested scopes must end
 * in reverse order.
 */
#include "platform/win/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace win {

namespace {

class SystemClock : public Clock {
public:
    runtime::DateValue now() const override {
        using namespace std::chrono;
        auto t = system_clock::now();
        std::time_t secs = system_clock::to_time_t(t);
        std::tm local{};
        localtime_r(&secs, &local);
        // std::tm has whole seconds only; the epoch millisecond count modulo 1000 adds the
        // fraction.
        auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count() % 1000;
        // Days from 1899-12-30 to the local civil date, then the time of day.
        year_month_day ymd{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                           day{static_cast<unsigned>(local.tm_mday)}};
        // For example, 1900-01-01 gives 2 days.
        double days = (sys_days{ymd} - sys_days{year{1899} / December / 30}).count();
        double fraction = (local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + ms / 1000.0) / 86400.0;
        return {days + fraction};
    }
};

const Clock* installed = nullptr;

}  // namespace

const Clock& clock() {
    static const SystemClock system;
    return installed ? *installed : system;
}

void setClock(const Clock* c) { installed = c; }

ScopedClock::ScopedClock(const Clock& c) : previous_(installed) { installed = &c; }
ScopedClock::~ScopedClock() { installed = previous_; }

runtime::DateValue now() { return clock().now(); }

// floor keeps the date and drops the time: 37256.5 gives 37256, and timeOfDay gives 0.5.
runtime::DateValue today() { return {std::floor(now().serial)}; }

runtime::DateValue timeOfDay() {
    double serial = now().serial;
    return {serial - std::floor(serial)};
}

}  // namespace win
