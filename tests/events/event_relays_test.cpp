// EventOnEnable, OnCollision and OnTrigger, the last two with the real physics world.
#include <gtest/gtest.h>

#include "events/event_on_enable.h"
#include "events/on_collision.h"
#include "events/on_trigger.h"
#include "events_fixture.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

using Vorlo::GameEvents::GameEvent;
using Vorlo::GameEvents::GameEventListener;
using Strings = std::vector<std::string>;

namespace {

class Relays : public EventsFixture {
 protected:
  // A listener on `event` that marks `label` when it is raised.
  void count(GameEvent& e, const std::string& label) {
    Marker& m = marker(label);
    // The batch holds back OnEnable until it closes, so the listener finds its Event already set
    // when it registers. Without it, enabling fails with a missing reference.
    engine::Scene::ConstructionBatch batch(scene);
    auto& l = scene.createObject("Listener " + label).addComponent<GameEventListener>();
    l.Event = e;
    l.Response.add(m, "Mark");
  }
  int marks(const std::string& label) const {
    // Whole entries are compared, so only plain Mark calls count: "crash" matches, while
    // "crash:true" would not.
    return static_cast<int>(std::count(journal.begin(), journal.end(), label));
  }

  // The component is enabled when the batch closes on return. With a delay of 0 the response has
  // therefore run before the caller gets the reference; with a longer delay it waits for frames.
  EventOnEnable& onEnable(float delay, bool disableAfterUse) {
    Marker& m = marker("ran");
    engine::Scene::ConstructionBatch batch(scene);
    auto& e = scene.createObject("Activator").addComponent<EventOnEnable>();
    e.delay = delay;
    setField(e, "disableMonoAfterUse", disableAfterUse);
    field<engine::CallbackList>(e, "Response").add(m, "Mark");
    return e;
  }
  void frames(int n) {
    // Each frame lasts 0.1 s, so a delay of 0.5 s needs about five of them.
    for (int i = 0; i < n; ++i) loop.runFrame(0.1f);
  }
};

}  // namespace

TEST_F(Relays, EventOnEnableDelayIsDroppedByDeactivationAndScheduledAgainOnActivation) {
  EventOnEnable& e = onEnable(0.5f, true);
  // Two frames use up 0.2 s of the 0.5 s delay. The ten frames while inactive last 1.0 s, long
  // enough for a timer that survived deactivation to show itself.
  frames(2);
  e.gameObject().setActive(false);
  frames(10);
  EXPECT_EQ(marks("ran"), 0);
  e.gameObject().setActive(true);
  // The delay starts over on activation: 0.4 s is still too short, though it would be enough if
  // the earlier 0.2 s counted. Two more frames reach 0.6 s, clear of rounding at exactly 0.5 s.
  frames(4);
  EXPECT_EQ(marks("ran"), 0);
  frames(2);
  EXPECT_EQ(marks("ran"), 1);
  EXPECT_FALSE(e.enabled());
}

TEST_F(Relays, EventOnEnableRunsOnceWhenItDisablesItselfAndOnEveryEnableOtherwise) {
  for (const bool disableAfterUse : {true, false}) {
    // Both passes use the label "ran", so the marks of the first have to go before the second is
    // counted.
    journal.clear();
    EventOnEnable& e = onEnable(0.0f, disableAfterUse);
    EXPECT_EQ(marks("ran"), 1);
    // Switching the object off and on enables only components that are still enabled themselves.
    // One that disabled itself stays at 1 mark; the other runs again and reaches 2.
    e.gameObject().setActive(false);
    e.gameObject().setActive(true);
    EXPECT_EQ(marks("ran"), disableAfterUse ? 1 : 2) << disableAfterUse;
    EXPECT_EQ(e.enabled(), !disableAfterUse);
  }
}

class PhysicsRelays : public Relays {
 protected:
  // These events are destroyed before the scene in the base class. That order works because
  // TearDown has already destroyed the listeners by then.
  GameEvent enter, stay, exit;
  engine::PhysicsWorld& world = engine::PhysicsWorld::ensure(scene);
  // Each round runs the scene's fixed step and then the physics step over the same fixed length,
  // so n counts whole simulation steps.
  void step(int n) {
    for (int i = 0; i < n; ++i) {
      scene.runFixedStep();
      world.physicsStep(engine::kFixedStepSeconds);
    }
  }
  engine::GameObject& box(const std::string& tag, const engine::Vec3& at, const engine::Vec3& size) {
    engine::GameObject& o = scene.createObject(tag);
    o.setTag(tag);
    o.transform().setPosition(at);
    o.addComponent<engine::BoxCollider>().setSize(size);
    return o;
  }
};

TEST_F(PhysicsRelays, OnCollisionStaysArmedThroughUntaggedContactsAndRaisesOnceWhenSingleShot) {
  GameEvent crash;
  for (const bool multi : {false, true}) {
    SCOPED_TRACE(multi ? "multiple events" : "single event");
    // The second pass needs a scene without the first bike and its listener, which would otherwise
    // add marks for the same event.
    TearDown();
    journal.clear();
    count(crash, "crash");
    // Both tops lie at y = -0.5 + 0.5 = 0. The boxes cover x from -1 to 1 and from 9 to 11, so a
    // bike dropped at x = 0 or x = 10 can only meet one of them.
    box("Untagged", {0.0f, -0.5f, 0.0f}, {2.0f, 1.0f, 2.0f});
    box("Ground", {10.0f, -0.5f, 0.0f}, {2.0f, 1.0f, 2.0f});

    engine::GameObject& bike = scene.createObject("Bike");
    bike.transform().setPosition({0.0f, 1.0f, 0.0f});
    bike.addComponent<engine::BoxCollider>();
    auto& body = bike.addComponent<engine::Rigidbody>();
    auto& relay = bike.addComponent<OnCollision>();
    setField(relay, "CollisionGameEvent", engine::Ref<GameEvent>(crash));
    setField(relay, "allowMultiEvents", multi);

    step(50);  // lands on the untagged box
    EXPECT_EQ(marks("crash"), 0);
    for (int drop = 0; drop < 2; ++drop) {
      body.transform().setPosition({10.0f, 1.0f, 0.0f});
      // Moving the transform leaves the velocity as it was, so it is cleared to make both drops
      // start from rest.
      body.setVelocity({0.0f, 0.0f, 0.0f});
      step(50);  // lands on the ground
      body.transform().setPosition({10.0f, 3.0f, 0.0f});
      step(2);  // lifted clear, so the next landing is a new contact
    }
    // Two drops give two new contacts with the ground. The single-shot relay answers only the
    // first, and the earlier untagged landing has not used up that one shot.
    EXPECT_EQ(marks("crash"), multi ? 2 : 1);
  }
  // The event crash is local to this test, so its listener must be destroyed before the function
  // returns.
  TearDown();
}

TEST_F(PhysicsRelays, OnTriggerRaisesStayOnEveryStepForTheTaggedColliderOnly) {
  count(enter, "enter");
  count(stay, "stay");
  count(exit, "exit");
  engine::GameObject& finish = box("Finish", {0.0f, 0.0f, 0.0f}, {4.0f, 4.0f, 4.0f});
  finish.getComponent<engine::BoxCollider>()->setTrigger(true);
  auto& relay = finish.addComponent<OnTrigger>();
  setField(relay, "onTriggerEnter", engine::Ref<GameEvent>(enter));
  setField(relay, "onTriggerStay", engine::Ref<GameEvent>(stay));
  setField(relay, "onTriggerExit", engine::Ref<GameEvent>(exit));

  // Riders start at the origin, inside the 4-unit trigger box, and without gravity they do not
  // fall out of it. The untagged one overlaps the trigger as well, so a missing tag check would
  // double the counts.
  auto rider = [&](const char* tag) -> engine::Rigidbody& {
    engine::GameObject& o = scene.createObject(tag);
    o.setTag(tag);
    o.addComponent<engine::BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
    auto& body = o.addComponent<engine::Rigidbody>();
    body.setUseGravity(false);
    return body;
  };
  engine::Rigidbody& player = rider("Player");
  rider("Untagged");
  // A body tagged "Player" whose collider sits on an untagged child counts as the player too.
  engine::GameObject& bikeRoot = scene.createObject("Bike");
  bikeRoot.setTag("Player");
  // The trigger ends at x = 2, so at x = 40 this body stays out of the first counts and can enter
  // later.
  bikeRoot.transform().setPosition({40.0f, 0.0f, 0.0f});
  bikeRoot.addComponent<engine::Rigidbody>().setUseGravity(false);
  scene.createObject("Wheel", &bikeRoot.transform()).addComponent<engine::BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
  step(1);
  ASSERT_EQ(marks("enter"), 1);
  // The test leaves open whether the step of entry also raises a stay. It takes the count here and
  // checks only the growth: ten more steps, ten more marks.
  const int staysAfterEntry = marks("stay");
  step(10);
  EXPECT_EQ(marks("stay"), staysAfterEntry + 10);
  EXPECT_EQ(marks("enter"), 1);
  EXPECT_EQ(marks("exit"), 0);
  // x = 20 is well outside the box. The stay count must not grow during these two steps, so
  // leaving raises one exit and no further stay.
  player.transform().setPosition({20.0f, 0.0f, 0.0f});
  step(2);
  EXPECT_EQ(marks("exit"), 1);
  EXPECT_EQ(marks("stay"), staysAfterEntry + 10);
  // Only the root is moved; the wheel follows as its child and brings its collider into the
  // trigger. The wheel has no tag of its own, so the second enter must come from the tag on the
  // body.
  bikeRoot.transform().setPosition({0.0f, 0.0f, 0.0f});
  step(1);
  EXPECT_EQ(marks("enter"), 2) << "the child collider of the tagged body entered";
}
