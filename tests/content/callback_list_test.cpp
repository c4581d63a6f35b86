/*
 * Invokes one list of calls on live, unset and destroyed targets, then checks which calls took
 * effect, in what order, and what was logged.
 */
#include <gtest/gtest.h>

#include "content_fixture.h"

TEST(CallbackList, CallsRunInOrderAndAFailingCallDoesNotStopTheRest) {
  registerContentTestTypes();
  engine::Scene scene;
  engine::GameObject& o = scene.createObject("Target");
  Widget& w = o.addComponent<Widget>();
  Tally gone;
  engine::CallbackList list;
  list.add(w, "SetCount", 3);
  list.add(w, "Fail");
  list.add(engine::Ref<engine::Object>(), "Poke");  // no target
  list.add(w, "SetCount", std::string("wrong kind"));
  list.add(w, "SetLabel", std::string("done"));
  list.add(o, "SetActive", false);
  {
    engine::GameObject& other = scene.createObject("Doomed");
    Widget& doomed = other.addComponent<Widget>();
    list.add(doomed, "Poke");
    // The call stays in the list after its target is destroyed, so invoke() has to notice that the
    // target is gone.
    scene.destroy(other);
  }
  engine::LogCapture log;
  list.invoke();
  EXPECT_EQ(w.calls, (std::vector<std::string>{"SetCount 3", "SetLabel done"}));
  EXPECT_FALSE(o.activeSelf());
  EXPECT_EQ(log.count(engine::LogLevel::Error, "MissingReferenceError in Widget.Fail on 'Target': nothing there"), 1);
  EXPECT_EQ(log.count(engine::LogLevel::Error, "MissingReferenceError in Poke"), 2);  // never set, destroyed
  EXPECT_EQ(log.count(engine::LogLevel::Error, "no method SetCount taking text"), 1);
  // Fail, the two Pokes and the text given to SetCount make four; the three good calls log
  // nothing.
  EXPECT_EQ(log.count(engine::LogLevel::Error), 4);
}
