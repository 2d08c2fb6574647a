#pragma once
// A timer: while enabled with an interval above 0, its Timer event is raised by the desktop's
// DoEvents once the interval has passed on win::clock(), counted from when it was enabled, given
// its interval, or its window was loaded. A tick that is late fires once, not once per interval.

#include "platform/runtime/event.h"
#include "platform/ui/control.h"

#include <cstdint>
#include <optional>

namespace ui {

class Timer : public Control {
public:
    Timer();

    int interval() const { return interval_; }
    void setInterval(int milliseconds);    // 0 to 65535, else 380; restarts the count
    void setEnabled(bool enabled) override;

    runtime::Event<> onTimer;

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    friend class Desktop;

    static std::int64_t clockMilliseconds();
    void restart();
    std::optional<std::int64_t> dueAt() const;
    void fire();

    int interval_ = 0;
    std::int64_t due_ = 0;
    bool firing_ = false;
};

}  // namespace ui
