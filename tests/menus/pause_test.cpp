// What a pause holds and what goes on: one scene with one probe of each clock, paused through
// the pause toggle as the pause menu does it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "menus/game_pause.h"
#include "menus/menus_types.h"
#include "menus/pause_toggle.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_engine.h"
#include "platform/audio/audio_source.h"
#include "platform/core/core.h"
#include "platform/core/type_registry.h"
#include "platform/tween/tween_system.h"

namespace {

// Each counter is advanced by a different kind of scheduling, so a pause that misses one of them
// shows up in that counter alone.
class ClockProbe final : public engine::Component {
 public:
  int fixedSteps = 0;
  double frameTime = 0.0;  // sum of the frame time steps (s)
  int delayedCalls = 0;
  int secondWaits = 0;
  int frameWaits = 0;

  void fixedUpdate() override { ++fixedSteps; }
  void update() override { frameTime += scene().clock().deltaTime(); }
  // Schedules itself again on each call, so the single invoke in the fixture keeps a chain going
  // at about 20 calls per second of game time.
  void Tick() {
    ++delayedCalls;
    invoke("Tick", 0.05f);
  }
  // The loop has no end of its own; it hands control back at each co_await and counts only after a
  // wait has completed.
  engine::Routine EverySecondTenth() {
    while (true) {
      co_await engine::WaitSeconds{0.1f};
      ++secondWaits;
    }
  }
  engine::Routine EveryFrame() {
    while (true) {
      co_await engine::WaitFrame{};
      ++frameWaits;
    }
  }
};

class PauseTest : public ::testing::Test {
 protected:
  PauseTest() {
    registerMenusTypes(engine::TypeRegistry::global());
    // Tick is invoked by name, so it is registered before the first invoke below.
    engine::TypeRegistry::global().add<ClockProbe>("ClockProbe").method("Tick", &ClockProbe::Tick);
    engine::GameObject& object = scene.createObject("Probe");
    probe = &object.addComponent<ClockProbe>();
    // The toggle shares the probe's object, which lets a test end the pause by deactivating that
    // object.
    pause = &object.addComponent<PauseToggle>();
    sound = &object.addComponent<engine::AudioSource>();
    probe->invoke("Tick", 0.05f);
    probe->startRoutine(probe->EverySecondTenth());
    probe->startRoutine(probe->EveryFrame());
    // 1000 units in 100 s is a steady 10 units per second. The tests run only a few seconds, so
    // the tween is still moving whenever it is read.
    engine::TweenSystem::ensure(scene)
        .moveLocal(object.transform(), engine::Vec3(1000, 0, 0), 100.0f)
        .ease(engine::Ease::Linear);
    sound->setClip(engine::makeTone(440.0f, 1.0f));
    sound->play();
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) loop.runFrame(1.0f / 60.0f);
  }

  engine::Scene scene;
  engine::FrameLoop loop{scene};
  ClockProbe* probe = nullptr;
  PauseToggle* pause = nullptr;
  engine::AudioSource* sound = nullptr;
};

TEST_F(PauseTest, TheGameClockStandsStillAndSingleFramesGoOn) {
  // Reads come back as double so that counters, times and a position can go through the same
  // comparisons.
  struct Probe {
    const char* name;
    std::function<double()> read;
    bool runsWhilePaused;
  };
  // The lambdas capture by reference and read the live value at each call. The order matters: the
  // samples in "before" are matched to the probes by index.
  const Probe probes[] = {
      {"fixed steps", [&] { return probe->fixedSteps; }, false},
      {"frame time step", [&] { return probe->frameTime; }, false},
      {"game time", [&] { return scene.clock().time(); }, false},
      {"delayed calls", [&] { return probe->delayedCalls; }, false},
      {"waits in seconds", [&] { return probe->secondWaits; }, false},
      {"tweens", [&] { return probe->transform().localPosition().x; }, false},
      {"waits of a frame", [&] { return probe->frameWaits; }, true},
      {"unscaled time", [&] { return scene.clock().unscaledTime(); }, true},
  };
  // Half a second is enough for several 0.1 s waits, so every probe has moved before the pause. A
  // probe that never started would otherwise pass as held.
  frames(30);
  for (const Probe& p : probes) EXPECT_GT(p.read(), 0.0) << p.name << " before the pause";

  pause->SetPaused(true);
  EXPECT_EQ(scene.clock().timeScale(), 0.0f);
  EXPECT_TRUE(engine::AudioEngine::ensure(scene).paused());
  frames(1);  // the frame the pause began in
  std::vector<double> before;
  for (const Probe& p : probes) before.push_back(p.read());
  frames(120);  // two seconds, longer than the whole sound
  for (std::size_t i = 0; i < std::size(probes); ++i) {
    if (probes[i].runsWhilePaused) {
      EXPECT_GT(probes[i].read(), before[i]) << probes[i].name << " while paused";
    } else {
      EXPECT_EQ(probes[i].read(), before[i]) << probes[i].name << " while paused";
    }
  }
  // Half a second of the tone was left and two seconds have gone by, so it could not still be
  // playing had it run on.
  EXPECT_TRUE(sound->isPlaying()) << "the sound holds its place";

  pause->TogglePause();
  EXPECT_EQ(scene.clock().timeScale(), 1.0f);
  EXPECT_FALSE(engine::AudioEngine::ensure(scene).paused());
  // Sampled again because the probes that run during a pause have moved on since the first sample.
  for (std::size_t i = 0; i < std::size(probes); ++i) before[i] = probes[i].read();
  // 40 frames are about 0.67 s, more than the 0.5 s of sound that is left and more than the
  // longest wait.
  frames(40);  // half a second played before the pause, two thirds after it
  for (std::size_t i = 0; i < std::size(probes); ++i) {
    EXPECT_GT(probes[i].read(), before[i]) << probes[i].name << " after the pause";
  }
  EXPECT_FALSE(sound->isPlaying()) << "the rest of the one-second sound has played";
}

TEST_F(PauseTest, ResumingRestoresTheTimeScaleAndAPauseEndsWithItsObject) {
  // A scale other than 1 tells restoring the old value apart from simply setting normal speed.
  scene.clock().setTimeScale(0.5f);
  pause->SetPaused(true);
  pause->SetPaused(true);  // twice is still one pause
  // One release undoes both calls. The second one must not record the paused scale of 0 as the
  // value to restore.
  pause->SetPaused(false);
  EXPECT_EQ(scene.clock().timeScale(), 0.5f);
  pause->SetPaused(true);
  pause->gameObject().setActive(false);
  EXPECT_EQ(scene.clock().timeScale(), 0.5f);
  EXPECT_FALSE(engine::AudioEngine::ensure(scene).paused());
}

// Each reason ends only its own pause, in whichever order they come and go; the last one gives
// back the time scale and the sound state from before the first.
TEST_F(PauseTest, EachReasonEndsOnlyItsOwnPause) {
  using Reason = GamePause::Reason;
  struct Step {
    bool hold;
    Reason reason;
    bool pausedAfter;
  };
  // Holds are kept per reason and not counted. In the last order a release without a hold changes
  // nothing, and two holds of one reason end with one release. Each order finishes with nothing
  // held, so the next starts unpaused.
  const std::vector<std::vector<Step>> orders = {
      {{true, Reason::PauseMenu, true},
       {true, Reason::AppAway, true},
       {false, Reason::AppAway, true},
       {false, Reason::PauseMenu, false}},
      {{true, Reason::AppAway, true},
       {true, Reason::PauseMenu, true},
       {false, Reason::AppAway, true},
       {false, Reason::PauseMenu, false}},
      {{true, Reason::AppAway, true},
       {true, Reason::PauseToggle, true},
       {false, Reason::PauseToggle, true},
       {false, Reason::AppAway, false}},
      {{false, Reason::AppAway, false},
       {true, Reason::PauseMenu, true},
       {true, Reason::PauseMenu, true},
       {false, Reason::PauseMenu, false}},
  };
  GamePause& owner = GamePause::ensure(scene);
  for (std::size_t i = 0; i < orders.size(); ++i) {
    // Set while nothing is held, so this is the scale that the first hold puts aside and the last
    // release brings back.
    scene.clock().setTimeScale(0.5f);
    for (const Step& step : orders[i]) {
      step.hold ? owner.hold(step.reason) : owner.release(step.reason);
      EXPECT_EQ(owner.paused(), step.pausedAfter) << "order " << i;
      EXPECT_EQ(scene.clock().timeScale(), step.pausedAfter ? 0.0f : 0.5f) << "order " << i;
      EXPECT_EQ(engine::AudioEngine::ensure(scene).paused(), step.pausedAfter) << "order " << i;
    }
  }
  // The toggle's pause is one of the reasons: coming back to the app leaves it on.
  owner.hold(Reason::AppAway);
  pause->SetPaused(true);
  owner.release(Reason::AppAway);
  // Still 0 because the toggle's own hold remains, which shows that it goes through the same owner
  // as the direct calls.
  EXPECT_EQ(scene.clock().timeScale(), 0.0f);
  pause->SetPaused(false);
  EXPECT_EQ(scene.clock().timeScale(), 0.5f);
}

}  // namespace
