/*
 * Checks that a listener list survives being changed from inside its own call. Listeners record
 * strings in a vector, and the exact sequence shows who ran and in which order. The cases cover
 * removal and addition during a call, a throwing listener, a nested call, and a listener that
 * deletes the list itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/listener_list.h"
#include "platform/core/log.h"

using namespace engine;
using Calls = std::vector<std::string>;

TEST(ListenerList, AListenerRemovingItselfAndAnotherMidCallSkipsBothAndAddedOnesJoinNextCall) {
  ListenerList<int> list;
  Calls calls;
  // The listener captures both ids by reference, so they may be filled in after it is added, as
  // long as that happens before the first invoke.
  ListenerList<int>::Id self = 0, later = 0;
  list.addListener([&](int v) { calls.push_back("first " + std::to_string(v)); });
  self = list.addListener([&](int v) {
    calls.push_back("once " + std::to_string(v));
    EXPECT_TRUE(list.removeListener(self));
    EXPECT_TRUE(list.removeListener(later));
    list.addListener([&](int w) { calls.push_back("added " + std::to_string(w)); });
  });
  later = list.addListener([&](int v) { calls.push_back("later " + std::to_string(v)); });
  list.invoke("test", nullptr, 1);
  list.invoke("test", nullptr, 2);
  // The first call runs two listeners: the second removes itself and the third, and its addition
  // waits. The second call then runs the first and the added one.
  EXPECT_EQ(calls, (Calls{"first 1", "once 1", "first 2", "added 2"}));
  EXPECT_EQ(list.listenerCount(), 2);
  EXPECT_FALSE(list.removeListener(self)) << "already gone";
}

TEST(ListenerList, AThrowingListenerIsLoggedAndTheRestStillRun) {
  LogCapture capture;
  ListenerList<> list;
  Calls calls;
  list.addListener([] { throw std::runtime_error("boom"); });
  list.addListener([&] { calls.push_back("after"); });
  list.invoke("Button.onClick", nullptr);
  EXPECT_EQ(calls, (Calls{"after"}));
  // The name passed to invoke must appear in the logged error, which tells which list the failing
  // listener belonged to.
  EXPECT_EQ(capture.count(LogLevel::Error, "Button.onClick"), 1);
}

TEST(ListenerList, ReentrantCallsAndClearingMidCallAreSafe) {
  ListenerList<int> list;
  Calls calls;
  list.addListener([&](int depth) {
    calls.push_back("outer " + std::to_string(depth));
    if (depth == 0) list.invoke("test", nullptr, 1);
    // The nested call at depth 1 clears the list, so neither that call nor the outer one at depth
    // 0 reaches the second listener.
    if (depth == 1) list.removeAllListeners();
  });
  list.addListener([&](int depth) { calls.push_back("second " + std::to_string(depth)); });
  list.invoke("test", nullptr, 0);
  EXPECT_EQ(calls, (Calls{"outer 0", "outer 1"}));
  EXPECT_EQ(list.listenerCount(), 0);
}

// A button destroyed by its own click: the list goes with it while its listener still runs.
TEST(ListenerList, AListenerMayDestroyTheListItRunsIn) {
  auto list = std::make_unique<ListenerList<>>();
  Calls calls;
  list->addListener([&] {
    calls.push_back("destroying");
    // This frees the list while its invoke is still on the stack, so invoke must not touch the
    // list's own members after the listener returns.
    list.reset();
  });
  list->addListener([&] { calls.push_back("must not run"); });
  list->invoke("test", nullptr);
  EXPECT_EQ(calls, (Calls{"destroying"}));
}
