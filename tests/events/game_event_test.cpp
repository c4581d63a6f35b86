/*
 * Listeners register with an event when they are enabled and leave it when disabled, and raising
 * the event walks that list from its end to its start. The tests change the list in the middle of
 * a raise and compare the order of calls in a shared journal. One table drives these cases with
 * two raises each, since some changes only show on the second. The remaining tests cover wired
 * responses, nested raises, listeners without an event and observers of raises.
 */
#include <gtest/gtest.h>

#include "events_fixture.h"

using Vorlo::GameEvents::GameEvent;
using Vorlo::GameEvents::GameEventListener;
using Strings = std::vector<std::string>;

namespace {

// A listener that records its calls and may act during a raise.
class Probe : public GameEventListener {
 public:
  Strings* journal = nullptr;
  std::function<void()> action;
  // The base method is not called, so a Probe never runs its Response. The name is written before
  // the action, so a call whose action throws still appears in the journal.
  void OnEventRaised() override {
    journal->push_back(gameObject().name());
    if (action) action();
  }
};

class GameEvents : public EventsFixture {
 public:
  // A listener on `event`, on its own object; enabled unless told otherwise.
  Probe& listen(const std::string& name, bool enabled = true) {
    // Event and the enabled flag have to be set before OnEnable can run. With the batch, a probe
    // built disabled does not register at all until it is enabled later.
    engine::Scene::ConstructionBatch batch(scene);
    engine::GameObject& o = scene.createObject(name);
    Probe& p = o.addComponent<Probe>();
    p.journal = &journal;
    p.Event = event;
    p.setEnabled(enabled);
    return p;
  }
  Strings raise() {
    // Clearing first makes the result hold the calls of this raise alone.
    journal.clear();
    event.Raise();
    return journal;
  }
  GameEvent event;
};

struct RaiseCase {
  const char* name;
  std::function<void(GameEvents&, std::vector<Probe*>&)> setup;
  Strings first;   // calls of the first raise
  Strings second;  // calls of the next raise
  std::function<void(GameEvents&, std::vector<Probe*>&)> between = nullptr;
};

}  // namespace

TEST_F(GameEvents, RaiseWalksTheLiveListDownwards) {
  const std::vector<RaiseCase> cases = {
      {"no listeners", [](GameEvents&, std::vector<Probe*>&) {}, {}, {}},
      {"latest registered first",
       [](GameEvents& t, std::vector<Probe*>& p) {
         for (const char* n : {"A", "B", "C"}) p.push_back(&t.listen(n));
       },
       {"C", "B", "A"},
       {"C", "B", "A"}},
      {"a listener that deactivates its own object is not called again",
       [](GameEvents& t, std::vector<Probe*>& p) {
         for (const char* n : {"A", "B", "C"}) p.push_back(&t.listen(n));
         Probe* b = p[1];
         // B sits at index 1 of A, B, C when it leaves. Only C moves down, and C has been called,
         // so the walk goes on to A at index 0 as usual.
         b->action = [b] { b->gameObject().setActive(false); };
       },
       {"C", "B", "A"},
       {"C", "A"}},
      {"a listener enabled during a raise waits for the next one",
       [](GameEvents& t, std::vector<Probe*>& p) {
         for (const char* n : {"A", "B", "C"}) p.push_back(&t.listen(n));
         Probe* d = &t.listen("D", false);
         // D is appended at index 3 while the walk is at index 1 and moving down, so this raise
         // passes it by and the next one starts with it.
         p[1]->action = [d] { d->setEnabled(true); };
       },
       {"C", "B", "A"},
       {"D", "C", "B", "A"}},
      {"a listener registered twice is called twice",
       [](GameEvents& t, std::vector<Probe*>& p) {
         p.push_back(&t.listen("A"));
         p.push_back(&t.listen("B"));
         // The list is now A, B, A, which reads the same from the end. Removing the first entry
         // leaves B, A, and the second raise therefore calls A and then B.
         t.event.RegisterListener(*p[0]);
       },
       {"A", "B", "A"},
       {"A", "B"},
       // One unregister removes the first of the two entries.
       [](GameEvents& t, std::vector<Probe*>& p) { t.event.UnregisterListener(*p[0]); }},
      {"unregistering a listener not yet called repeats the one just called",
       [](GameEvents& t, std::vector<Probe*>& p) {
         for (const char* n : {"A", "B", "C"}) p.push_back(&t.listen(n));
         Probe* a = p[0];
         // C is called at index 2 and removes A, so the list becomes B, C. The walk steps to index
         // 1, finds C again, then reaches B. Disabling A a second time changes nothing.
         p[2]->action = [a] { a->setEnabled(false); };
       },
       {"C", "C", "B"},
       {"C", "B"}},
      // Two waiting listeners go at once: the walk resumes at the new end instead of failing, so
      // A, still registered, is answered.
      {"unregistering several listeners not yet called",
       [](GameEvents& t, std::vector<Probe*>& p) {
         for (const char* n : {"A", "B", "C", "D"}) p.push_back(&t.listen(n));
         Probe* b = p[1];
         Probe* c = p[2];
         // D is called at index 3 and the list shrinks to A, D. Index 2 is now past the end, so
         // the walk resumes at index 1, calls D again and then A.
         p[3]->action = [b, c] {
           b->setEnabled(false);
           c->setEnabled(false);
         };
       },
       {"D", "D", "A"},
       {"D", "A"}},
      {"a response that fails does not stop the others",
       [](GameEvents& t, std::vector<Probe*>& p) {
         for (const char* n : {"A", "B"}) p.push_back(&t.listen(n));
         // Using an empty Ref throws MissingReferenceError. B comes before A in the walk, so A
         // being called shows that the error was caught for B alone.
         p[1]->action = [] { engine::Ref<engine::GameObject>()->name(); };
       },
       {"B", "A"},
       {"B", "A"}},
  };
  for (const RaiseCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    std::vector<Probe*> probes;
    // All cases share one event, and enabling it empties its list, so each case starts without
    // entries from the one before.
    event.onEnable();
    c.setup(*this, probes);
    EXPECT_EQ(raise(), c.first);
    if (c.between) c.between(*this, probes);
    EXPECT_EQ(raise(), c.second);
    // The expected errors depend on the word "fails" in the case name, so a renamed case must keep
    // it. B throws once in each of the two raises, which makes two.
    const bool throws = std::string(c.name).find("fails") != std::string::npos;
    EXPECT_EQ(log.count(engine::LogLevel::Error), throws ? 2 : 0);
    if (throws) {
      EXPECT_EQ(log.count(engine::LogLevel::Error, "MissingReferenceError in Probe.OnEventRaised on 'B'"), 2);
    }
    for (engine::GameObject* root : scene.rootObjects()) scene.destroy(*root);
    scene.flushDestroyed();
  }
}

TEST_F(GameEvents, ResponsesRunTheWiredCallsAndNestedRaisesRunInside) {
  Marker& m = marker("M");
  GameEvent inner;
  engine::GameObject& o = scene.createObject("Listeners");
  {
    engine::Scene::ConstructionBatch batch(scene);
    auto& outerListener = o.addComponent<GameEventListener>();
    outerListener.Event = event;
    outerListener.Response.add(m, "MarkWith", std::string("outer"));
    // The inner event is itself the target of a call. Its raise finishes before the outer list
    // goes on, so "inner" lands between "outer" and "true".
    outerListener.Response.add(inner, "Raise");
    outerListener.Response.add(m, "MarkFlag", true);
    auto& innerListener = o.addComponent<GameEventListener>();
    innerListener.Event = inner;
    innerListener.Response.add(m, "MarkWith", std::string("inner"));
  }
  event.Raise();
  EXPECT_EQ(journal, (Strings{"M:outer", "M:inner", "M:true"}));
  // The event inner is local, so the listener registered with it has to go before this function
  // ends.
  TearDown();
}

TEST_F(GameEvents, ListenerWithoutEventFailsOnEnableAndDisable) {
  engine::LogCapture log;
  engine::GameObject& o = scene.createObject("Orphan");
  // Without a batch the listener is enabled at once, while its Event is still empty. Deactivating
  // the object then makes OnDisable fail in the same way.
  o.addComponent<GameEventListener>();
  o.setActive(false);
  EXPECT_EQ(log.count(engine::LogLevel::Error, "MissingReferenceError in GameEventListener.OnEnable"), 1);
  EXPECT_EQ(log.count(engine::LogLevel::Error, "MissingReferenceError in GameEventListener.OnDisable"), 1);
}

TEST_F(GameEvents, EnablingTheAssetEmptiesItsListAndToolsObserveRaises) {
  listen("A");
  ASSERT_EQ(event.listenerCount(), 1);
  // Listener A stays enabled in the scene but is no longer in the list, so the raise below reaches
  // nobody.
  event.onEnable();
  EXPECT_EQ(event.listenerCount(), 0);
  EXPECT_TRUE(raise().empty());

  std::vector<const GameEvent*> seen;
  // The observer is shared by all events and holds a reference to the local seen, so it must be
  // removed before this function ends. It is told of a raise even when the event has no listeners,
  // and the raise after its removal adds nothing.
  const int id = GameEvent::addRaiseObserver([&](const GameEvent& e) { seen.push_back(&e); });
  event.Raise();
  GameEvent::removeRaiseObserver(id);
  event.Raise();
  EXPECT_EQ(seen, (std::vector<const GameEvent*>{&event}));
}
