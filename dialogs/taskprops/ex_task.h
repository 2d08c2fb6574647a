#pragma once
// ExTask: the window "Task Properties". The caller hands in a task's start time (text), start date
// and duration in minutes, calls Display, which returns when the window closes, and reads the three
// back: changed when the person confirmed, as handed in otherwise.

#include "platform/runtime/object.h"
#include "platform/runtime/variant.h"

#include <string>
#include <string_view>

namespace taskprops {

inline constexpr std::string_view ExTaskClassId = "QMExtraTaskProps.ExTask";

// What the window shows and gives back.
struct TaskTimes {
    runtime::Variant startTime;
    runtime::Variant startDate;
    runtime::Variant duration;
};

class ExTask : public runtime::Object {
public:
    std::string typeName() const override { return "ExTask"; }

    // False, without a window, when the window could not be loaded.
    bool Display();

    TaskTimes times;
    runtime::Variant messageCaption;

protected:
    const runtime::MemberTable& memberTable() const override;
};

// Registers ExTaskClassId in runtime::registry().
void registerExTaskClass();

}  // namespace taskprops
