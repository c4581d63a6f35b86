/*
 * Checks when and in what order callbacks run: work posted to the queue waits for a pump, and
 * listeners may change their list while it is being notified.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/core/listener_list.h"
#include "platform/core/log.h"
#include "platform/services/main_thread_queue.h"

using namespace engine;

TEST(MainThreadQueue, RunsPostedWorkOnlyWhenPumpedInOrderAndSurvivesErrors) {
  MainThreadQueue queue;
  std::vector<int> ran;
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i) queue.post([&ran, i] { ran.push_back(i); });
  });
  // Joined first, so all 100 entries are queued ahead of the throwing one and the order is fixed.
  worker.join();
  queue.post([] { throw std::runtime_error("boom"); });
  queue.post([&] { queue.post([&] { ran.push_back(-1); }); });  // waits for the next pump
  EXPECT_TRUE(ran.empty());
  LogCapture log;
  queue.pump();
  ASSERT_EQ(ran.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[static_cast<std::size_t>(i)], i);
  EXPECT_EQ(log.count(LogLevel::Error, "boom"), 1);
  queue.pump();
  EXPECT_EQ(ran.back(), -1);
}

TEST(ListenerList, CallsInSubscriptionOrderAndAllowsUnsubscribingFromAHandler) {
  ListenerList<int> n;
  std::vector<std::string> calls;
  ListenerList<int>::Id second = 0;
  n.addListener([&](int v) {
    calls.push_back("a" + std::to_string(v));
    // Captured by reference, since the id is assigned after this handler is added. The removal
    // takes effect within the same notify, so "b1" is never recorded.
    n.removeListener(second);
    n.addListener([&](int) { calls.push_back("late"); });  // joins from the next notify
  });
  second = n.addListener([&](int v) { calls.push_back("b" + std::to_string(v)); });
  n.invoke("test", nullptr, 1);
  n.invoke("test", nullptr, 2);
  // The second notify adds another "late" handler, which would first run in a third, hence a
  // single "late".
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a2", "late"}));
}
