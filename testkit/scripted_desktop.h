#pragma once
// A desktop driven by a scripted user for one test: everything the script did not expect, and
// every expectation left over when the test ends, is a test failure.

#include "platform/ui/desktop.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/user_failure.h"

namespace testkit {

class ScriptedDesktop {
public:
    ScriptedDesktop();
    ~ScriptedDesktop();  // reports the scripted user's failures to the running test
    ScriptedDesktop(const ScriptedDesktop&) = delete;
    ScriptedDesktop& operator=(const ScriptedDesktop&) = delete;

    ui::ScriptedUser& user() { return user_; }
    ui::Desktop& desktop() { return *desktop_; }

private:
    ui::ScriptedUser user_;
    ui::ScopedDesktop desktop_;
};

}  // namespace testkit
