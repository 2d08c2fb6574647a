/*
 * Tests Event and Connection: handlers get the raiser's arguments, writes to a reference parameter
 * reach the raiser, and a handler runs only while its Connection lives and stays connected.
 */
#include "platform/runtime/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using runtime::Connection;
using runtime::Event;

TEST(Event, ReferenceArgumentIsSeenByTheRaiser) {
    Event<const std::string&, bool&> beforeSwitch;
    std::vector<std::string> seen;
    Connection first = beforeSwitch.connect([&](const std::string& folder, bool&) { seen.push_back(folder); });
    // Both handlers share the caller's bool, so this one's write is visible once raise returns.
    Connection second = beforeSwitch.connect([](const std::string& folder, bool& cancel) { cancel = folder == "Web"; });

    bool cancel = false;
    beforeSwitch.raise("Inbox", cancel);
    EXPECT_FALSE(cancel);
    beforeSwitch.raise("Web", cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(seen, (std::vector<std::string>{"Inbox", "Web"}));
}

TEST(Event, DroppedOrDisconnectedHandlersAreNotCalled) {
    Event<int> changed;
    int calls = 0;
    {
        Connection scoped = changed.connect([&](int) { ++calls; });
        changed.raise(1);
    }
    changed.raise(2);
    EXPECT_EQ(calls, 1);
    // Destroying the Connection removed the handler from the event rather than only muting it.
    EXPECT_EQ(changed.handlerCount(), 0u);

    // A handler that disconnects a later one during the event stops it at once.
    Connection later;
    Connection early = changed.connect([&](int) { later.disconnect(); });
    later = changed.connect([&](int) { ++calls; });
    changed.raise(3);
    // early disconnects later during raise(3), and later doesn't run though it was connected when
    // the raise began.
    EXPECT_EQ(calls, 1);
}

TEST(Event, ConnectionMayOutliveTheEvent) {
    Connection survivor;
    {
        Event<> gone;
        survivor = gone.connect([] {});
    }
    // The Event is already gone here. Disconnecting only leaves the Connection unconnected.
    survivor.disconnect();
    EXPECT_FALSE(survivor.connected());
}

}  // namespace
