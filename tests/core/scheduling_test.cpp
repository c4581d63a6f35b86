/*
 * Checks when things run: delayed calls by name, coroutine routines, fixed steps and frame
 * systems. Most tests share a fixture with a journal, a scene and a loop; they start some work,
 * run frames of a chosen length and read from the journal what has run so far. Delayed calls and
 * waits in seconds follow the scaled game clock, while frame waits count frames even when that
 * clock stands still. The clock is also tested alone, without a scene.
 */
#include <gtest/gtest.h>

#include "platform/core/system_order.h"
#include "recorder.h"

using namespace engine;
using Strings = std::vector<std::string>;

namespace {

class Routines : public Component {
 public:
  // Must be set before a routine is started, because the routines write through it without a null
  // check.
  Journal* journal = nullptr;
  // Writes "frame0" as soon as it is started and "frames done" after count resumptions.
  Routine WaitFrames(int count) {
    for (int i = 0; i < count; ++i) {
      journal->add("frame" + std::to_string(i));
      co_await WaitFrame{};
    }
    journal->add("frames done");
  }
  Routine WaitTime(float seconds) {
    journal->add("waiting");
    co_await WaitSeconds{seconds};
    journal->add("waited");
  }
  Routine DisableSelf() {
    co_await WaitFrame{};
    journal->add("disabling");
    // Disabling happens while this routine is itself running, so the scheduler must cope with
    // dropping a routine that has not yet reached its next wait.
    setEnabled(false);
    co_await WaitFrame{};
    journal->add("after disable");  // must never run
  }
  Routine Throws() {
    co_await WaitFrame{};
    Ref<GameObject> empty;
    // Reading through the empty reference throws inside the coroutine, after its first wait, so
    // the error arises while the scheduler resumes it and not in startRoutine.
    empty->name();
    journal->add("after throw");
  }
};

struct Fixture : ::testing::Test {
  // Runs again for each test; registering the same type under the same name again is accepted.
  Fixture() { registerRecorder(); }
  Journal j;
  Scene scene;
  // Declared after the scene it refers to, so that it is built later and destroyed earlier.
  FrameLoop loop{scene};
};

}  // namespace

using Scheduling = Fixture;

TEST_F(Scheduling, DelayedCallRunsOnTheGameClockAndCancels) {
  GameObject& o = scene.createObject("O");
  Recorder& r = o.addComponent<Recorder>(j, "r");
  r.invoke("Ping", 0.05f);
  // A second call with the same name does not replace the first: both are due after 0.05 s, so the
  // third frame, at 0.06 s, gives two pings.
  r.invoke("Ping", 0.05f);
  EXPECT_TRUE(r.isInvoking("Ping"));
  loop.runFrame(0.02f);
  loop.runFrame(0.02f);
  EXPECT_TRUE(only(j, ".ping").empty());
  loop.runFrame(0.02f);
  EXPECT_EQ(only(j, ".ping").size(), 2u);
  r.invoke("Ping", 0.01f);
  // Cancelled before any frame runs, so the count stays at 2 although the delay of 0.01 s passes
  // in the next frame.
  r.cancelInvoke("Ping");
  loop.runFrame(0.02f);
  EXPECT_EQ(only(j, ".ping").size(), 2u);
}

// 25 float steps of 0.02 s fall a hair short of 0.5 s; the call and the wait of 0.5 s are still due
// on the 25th frame, not one frame later.
TEST_F(Scheduling, DelaysOfRoundLengthsEndOnTheFrameThatReachesThem) {
  GameObject& o = scene.createObject("O");
  Recorder& r = o.addComponent<Recorder>(j, "r");
  Routines& routines = o.addComponent<Routines>();
  routines.journal = &j;
  r.invoke("Ping", 0.5f);
  routines.startRoutine(routines.WaitTime(0.5f));
  // 24 frames reach 0.48 s, which is short of the delay by a whole step, so nothing may be due
  // yet.
  for (int i = 0; i < 24; ++i) loop.runFrame(0.02f);
  EXPECT_TRUE(only(j, ".ping").empty());
  EXPECT_TRUE(only(j, "waited").empty());
  loop.runFrame(0.02f);
  EXPECT_EQ(only(j, ".ping").size(), 1u);
  EXPECT_EQ(only(j, "waited").size(), 1u);
}

TEST_F(Scheduling, DeactivationDropsDelayedCallsAndRoutines) {
  GameObject& o = scene.createObject("O");
  Recorder& r = o.addComponent<Recorder>(j, "r");
  Routines& routines = o.addComponent<Routines>();
  routines.journal = &j;
  r.invoke("Ping", 0.01f);
  routines.startRoutine(routines.WaitFrames(10));
  o.setActive(false);
  // Activating the object again does not bring back the dropped call or routine, while the
  // recorder's own steps resume, as the last journal entry shows.
  o.setActive(true);
  for (int i = 0; i < 5; ++i) loop.runFrame(0.02f);
  EXPECT_TRUE(only(j, ".ping").empty());
  EXPECT_EQ(j.entries.back(), "r.late");
  // This entry was written by startRoutine itself, before the object was deactivated.
  EXPECT_TRUE(j.has("frame0"));
  EXPECT_FALSE(j.has("frame1"));
  EXPECT_EQ(scene.scheduler().routineCount(), 0);
}

TEST_F(Scheduling, TimeScaleZeroStopsFixedStepsCallsAndSecondWaitsButNotFrameWaits) {
  GameObject& o = scene.createObject("O");
  Recorder& r = o.addComponent<Recorder>(j, "r");
  Routines& routines = o.addComponent<Routines>();
  routines.journal = &j;
  r.invoke("Ping", 0.01f);
  routines.startRoutine(routines.WaitTime(0.01f));
  routines.startRoutine(routines.WaitFrames(3));
  // Set after the work is scheduled, so that pending calls and waits have to freeze too, not only
  // new ones.
  scene.clock().setTimeScale(0);
  for (int i = 0; i < 5; ++i) loop.runFrame(0.02f);
  EXPECT_TRUE(only(j, ".fixed").empty());
  EXPECT_TRUE(only(j, ".ping").empty());
  EXPECT_FALSE(j.has("waited"));
  EXPECT_TRUE(j.has("frames done"));
  EXPECT_EQ(only(j, ".update").size(), 5u) << "frame steps still run, with a zero time step";
  EXPECT_EQ(scene.clock().deltaTime(), 0.0f);

  scene.clock().setTimeScale(1);
  // One frame of 0.02 s passes both delays of 0.01 s and holds exactly one fixed step; the five
  // frames at scale zero left no time behind to catch up on.
  loop.runFrame(0.02f);
  EXPECT_TRUE(j.has("waited"));
  EXPECT_EQ(only(j, ".ping").size(), 1u);
  EXPECT_EQ(only(j, ".fixed").size(), 1u);
}

TEST_F(Scheduling, SecondWaitResumesWhenDue) {
  GameObject& o = scene.createObject("O");
  Routines& routines = o.addComponent<Routines>();
  routines.journal = &j;
  EXPECT_TRUE(routines.startRoutine(routines.WaitTime(0.1f)));
  EXPECT_EQ(j.entries, (Strings{"waiting"})) << "the first segment runs at once";
  // Five frames reach 0.095 s, just under the wait of 0.1 s; the sixth reaches 0.114 s and resumes
  // the routine.
  for (int i = 0; i < 5; ++i) loop.runFrame(0.019f);
  EXPECT_FALSE(j.has("waited"));
  loop.runFrame(0.019f);
  EXPECT_TRUE(j.has("waited"));
}

TEST_F(Scheduling, RoutineThatDisablesItsComponentStopsCleanly) {
  GameObject& o = scene.createObject("O");
  Routines& routines = o.addComponent<Routines>();
  routines.journal = &j;
  routines.startRoutine(routines.DisableSelf());
  // Enough frames for the second wait to end as well, had the routine survived disabling its
  // component.
  for (int i = 0; i < 4; ++i) loop.runFrame(0.02f);
  EXPECT_TRUE(j.has("disabling"));
  EXPECT_FALSE(j.has("after disable"));
  EXPECT_EQ(scene.scheduler().routineCount(), 0);
}

TEST_F(Scheduling, ErrorInARoutineEndsItWithOneLoggedError) {
  LogCapture capture;
  GameObject& o = scene.createObject("Rider");
  Routines& routines = o.addComponent<Routines>();
  routines.journal = &j;
  routines.startRoutine(routines.Throws());
  routines.startRoutine(routines.WaitFrames(2));
  for (int i = 0; i < 4; ++i) loop.runFrame(0.02f);
  EXPECT_EQ(capture.count(LogLevel::Error, "MissingReferenceError"), 1);
  // The same single error names the object, so the log tells whose routine failed.
  EXPECT_EQ(capture.count(LogLevel::Error, "'Rider'"), 1);
  EXPECT_FALSE(j.has("after throw"));
  EXPECT_TRUE(j.has("frames done")) << "other routines run on";
}

TEST_F(Scheduling, UnknownDelayedMethodIsLogged) {
  LogCapture capture;
  GameObject& o = scene.createObject("O");
  Recorder& r = o.addComponent<Recorder>(j, "r");
  // The unknown name is not reported by an exception here; the error is logged, and only once.
  r.invoke("Missing", 0);
  loop.runFrame(0.02f);
  EXPECT_EQ(capture.count(LogLevel::Error, "Missing"), 1);
}

TEST(Clock, FixedStepsFollowTheAccumulatorWithBoundedCatchUp) {
  Clock clock;
  int steps = 0;
  for (int i = 0; i < 60; ++i) {
    // Each frame is shorter than a fixed step, so some frames yield one step and others none. The
    // remainder must carry over for 60 frames to add up to 1 / 0.02 = 50 steps.
    clock.beginFrame(1.0f / 60.0f);
    steps += clock.takeFixedSteps();
  }
  EXPECT_EQ(steps, 50) << "one second of 1/60 s frames holds 50 steps of " << kFixedStepSeconds;
  clock.beginFrame(5.0f);  // a stall
  EXPECT_LE(clock.takeFixedSteps(), Clock::kMaxFixedStepsPerFrame);
  // Even the unscaled time is capped, so a stall of 5 s never reaches the game as one long frame.
  EXPECT_FLOAT_EQ(clock.unscaledDeltaTime(), Clock::kMaxFrameSeconds);
  // A negative scale is refused and the earlier value of 1 stays; it is not clamped to 0.
  clock.setTimeScale(-1);
  EXPECT_EQ(clock.timeScale(), 1.0f);
}

TEST(FrameLoop, SystemsRunByOrderWithOnePhysicsStepPerFixedStep) {
  struct Probe : FrameSystem {
    Probe(Journal& j, std::string n) : journal(j), name(std::move(n)) {}
    Journal& journal;
    std::string name;
    // Cuts "0.020000" to "0.02", which keeps the expected strings short.
    void physicsStep(float seconds) override { journal.add(name + ".physics " + std::to_string(seconds).substr(0, 4)); }
    void render() override { journal.add(name + ".render"); }
  };
  Journal j;
  Scene scene;
  FrameLoop loop(scene);
  Probe ui(j, "ui"), physics(j, "physics");
  // The systems are added in the reverse of the expected order, so the result can only come from
  // their order values.
  scene.addSystem(ui, system_order::kUi);
  scene.addSystem(physics, system_order::kPhysics);
  scene.createObject("O").addComponent<Recorder>(j, "r");
  j.entries.clear();
  // 0.04 s holds two fixed steps. Each one runs the components' fixed hooks first and then every
  // system's physics step, before the single update.
  loop.runFrame(0.04f);
  EXPECT_EQ(j.entries, (std::vector<std::string>{"r.start", "r.fixed", "physics.physics 0.02", "ui.physics 0.02",
                                                 "r.fixed", "physics.physics 0.02", "ui.physics 0.02", "r.update",
                                                 "r.late", "physics.render", "ui.render"}));
}
