/*
 * Makes the Task Properties window reachable as a runtime object. Display runs the modal form on a
 * copy of the task times and writes the copy back when the window closes. memberTable exposes the
 * four properties and Display by name.
 */
#include "dialogs/taskprops/ex_task.h"

#include "dialogs/taskprops/ex_task_form.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/members.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/skip.h"

#include <memory>

namespace taskprops {

bool ExTask::Display() {
    // The form writes to this copy only when OK is accepted, so a window closed any other way
    // hands the values back unchanged.
    TaskTimes shown = times;
    ExTaskForm window(shown, runtime::textOrEmpty(messageCaption));
    try {
        window.load();
        window.prepareLoad();
    } catch (const runtime::RuntimeError&) {
        // If loading or preparing fails, the half-built window is unloaded and nothing is shown,
        // and times stays as handed in.
        runtime::skipErrors([&] { window.unload(); });
        return false;
    }
    runtime::skipErrors([&] { window.prepareShow(); });
    runtime::skipErrors([&] { window.show(ui::vbModal); });
    times = shown;
    return true;
}

const runtime::MemberTable& ExTask::memberTable() const {
    using V = runtime::Variant;
    // Built once on first use and shared by every ExTask; each accessor acts on the instance it is
    // given.
    static const runtime::MemberTable table =
        runtime::Members<ExTask>()
            .property("QmStartTime", [](ExTask& t) { return t.times.startTime; },
                      [](ExTask& t, const V& value) { t.times.startTime = value; })
            .property("QmStartDate", [](ExTask& t) { return t.times.startDate; },
                      [](ExTask& t, const V& value) { t.times.startDate = value; })
            .property("QmDuration", [](ExTask& t) { return t.times.duration; },
                      [](ExTask& t, const V& value) { t.times.duration = value; })
            .property("QmMessageCaption", [](ExTask& t) { return t.messageCaption; },
                      [](ExTask& t, const V& value) { t.messageCaption = value; })
            .method("Display", &ExTask::Display);
    return table;
}

void registerExTaskClass() {
    runtime::registry().registerClass(ExTaskClassId, [] { return std::make_shared<ExTask>(); });
}

}  // namespace taskprops
