/*
 * Ends each test's scripted desktop by turning the user's unmet or broken expectations into a
 * nonfatal test failure.
 */
#include "testkit/scripted_desktop.h"

#include <gtest/gtest.h>

namespace testkit {

ScriptedDesktop::ScriptedDesktop() : desktop_(user_) {}

ScriptedDesktop::~ScriptedDesktop() {
    try {
        user_.verifyDone();
    } catch (const ui::UserFailure& failure) {
        ADD_FAILURE() << failure.what();
    }
}

}  // namespace testkit
