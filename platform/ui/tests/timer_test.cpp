/*
 * Runs two timers of one form on a manual clock and checks when their Timer events fire during
 * DoEvents. The ProgressWindow fixture installs the clock, loads the form and records each tick by
 * name; after(ms) moves the clock and then pumps events. The tests cover late ticks firing once,
 * counting restarting on enable and on load, unloading stopping ticks, and work posted to the
 * desktop.
 */
#include "platform/ui/toolkit.h"
#include "platform/win/clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ui {
namespace {

// The synchroniser's window: a 500 ms timer that is on and a 1 ms timer that is off.
struct ProgressWindow {
    // Declared before the form because members are built in order: the timers read the installed
    // clock when they are created and when their interval is set.
    win::ManualClock clock{runtime::DateValue{37256.5}};
    // Destroyed after the form, so the timers never see the system clock while the fixture lives.
    win::ScopedClock onClock{clock};
    ScopedDesktop desk;
    Form form{"Form1"};
    Timer& topmost = form.add<Timer>("Topmost__Tmr");
    Timer& unload = form.add<Timer>("Unld__Tmr");
    std::vector<std::string> ticks;
    runtime::Connection c1 = topmost.onTimer.connect([this] { ticks.push_back("topmost"); });
    runtime::Connection c2 = unload.onTimer.connect([this] { ticks.push_back("unload"); });

    ProgressWindow() {
        topmost.setInterval(500);
        unload.setInterval(1);
        // The 1 ms timer starts disabled, so at first only "topmost" ticks.
        unload.setEnabled(false);
        form.load();
    }
    void after(double ms) {
        clock.advanceMilliseconds(ms);
        desk->doEvents();
    }
};

TEST(Timer, FiresInDoEventsOnceItsIntervalHasPassed) {
    ProgressWindow window;
    window.after(499);
    EXPECT_TRUE(window.ticks.empty());
    window.after(1);
    EXPECT_EQ(window.ticks, (std::vector<std::string>{"topmost"}));
    // The clock moves from 1000 to 2700 ms; the tick that was due at 1000 fires once and restarts
    // the count at 2700, so the next one is due at 3200.
    window.after(1700);   // late: one tick, not three
    EXPECT_EQ(window.ticks.size(), 2u);
    // 2700 + 499 = 3199 is still short of 3200.
    window.after(499);
    EXPECT_EQ(window.ticks.size(), 2u);
}

TEST(Timer, CountsFromWhenItIsEnabledAndStopsWhenDisabled) {
    ProgressWindow window;
    window.after(10'000);
    window.ticks.clear();
    window.topmost.setEnabled(false);
    // Enabling restarts the count from now, so the unload timer is due 1 ms later. It fires once
    // at +1 and once more after the long wait, since late ticks do not pile up.
    window.unload.setEnabled(true);

    window.after(1);
    window.after(10'000);
    EXPECT_EQ(window.ticks, (std::vector<std::string>{"unload", "unload"}));
}

TEST(Timer, NeedsItsWindowLoaded) {
    ProgressWindow window;
    // While the form is unloaded, no tick is raised however much time passes.
    window.form.unload();
    window.after(10'000);
    EXPECT_TRUE(window.ticks.empty());

    window.form.load();   // counting starts again with the load
    // Counting starts again at load, so the tick comes due at 500 ms from there, not earlier.
    window.after(499);
    EXPECT_TRUE(window.ticks.empty());
    window.after(1);
    EXPECT_EQ(window.ticks.size(), 1u);
}

TEST(Timer, ATickThatUnloadsItsWindowStopsTheOthers) {
    ProgressWindow window;
    window.unload.setEnabled(true);
    // This second handler unloads the form inside the unload timer's tick. At 600 ms both timers
    // are due, and topmost's tick never comes.
    auto closing = window.unload.onTimer.connect([&] { window.form.unload(); });
    window.after(600);
    EXPECT_EQ(window.ticks, (std::vector<std::string>{"unload"}));   // due first, and the window went
}

TEST(Desktop, DoEventsRunsWhatWasPostedToIt) {
    ScopedDesktop desk;
    std::vector<int> done;
    desk->post([&] { done.push_back(1); });
    desk->post([&] {
        done.push_back(2);
        desk->post([&] { done.push_back(3); });   // runs at the next DoEvents
    });
    // Work posted while DoEvents runs waits for the next call.
    desk->doEvents();
    EXPECT_EQ(done, (std::vector<int>{1, 2}));
    desk->doEvents();
    EXPECT_EQ(done, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace ui
