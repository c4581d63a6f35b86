/*
 * Checks easing curves against formulas written out in the test, then drives tweens through a real
 * scene and frame loop. A test asks the tween system to move or scale a transform, steps the loop
 * by fixed frames, and reads back the transform, the completion callbacks and the count of running
 * tweens. Nothing waits on real time, so elapsed game time is simply frames times the frame
 * length. The later tests cover what interrupts or overlaps a tween: a stopped clock, stopping,
 * destruction, chaining, a throwing callback and a start in the middle of a frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_system.h"

namespace {

using engine::Ease;
using engine::Vec3;

// The durations below are whole multiples of this step, so a completion falls on a known frame:
// 0.1 s is 5 frames.
constexpr float kFrame = 0.02f;

void expectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The scene must stay declared first: members are built in declaration order, and both the loop
// and the tween system are made from it.
class TweenTest : public ::testing::Test {
 protected:
  engine::Scene scene;
  engine::FrameLoop loop{scene};
  engine::TweenSystem& tweens = engine::TweenSystem::ensure(scene);

  engine::Transform& object(const std::string& name) { return scene.createObject(name).transform(); }
  void frames(int count) {
    for (int i = 0; i < count; ++i) loop.runFrame(kFrame);
  }
};

TEST(EaseTest, CurvesFollowTheirFormulas) {
  struct Case {
    Ease ease;
    // A plain function pointer suffices because the lambdas in the table capture nothing.
    float (*expected)(float);
  };
  const std::vector<Case> cases = {
      {Ease::Linear, [](float t) { return t; }},
      {Ease::QuadIn, [](float t) { return t * t; }},
      {Ease::QuadOut, [](float t) { return 1.0f - (1.0f - t) * (1.0f - t); }},
      {Ease::QuadInOut, [](float t) { return t < 0.5f ? 2 * t * t : 1.0f - 2 * (1 - t) * (1 - t); }},
      {Ease::SineIn, [](float t) { return 1.0f - std::cos(std::numbers::pi_v<float> * t / 2); }},
      {Ease::SineOut, [](float t) { return std::sin(std::numbers::pi_v<float> * t / 2); }},
      {Ease::SineInOut, [](float t) { return (1.0f - std::cos(std::numbers::pi_v<float> * t)) / 2; }},
      {Ease::BackOut,
       [](float t) {
         // With u = t - 1 the curve gives 0 at t = 0 and 1 at t = 1. At t = 0.6, u is -0.4 and the
         // result is about 1.099, which is the overshoot checked below.
         const float s = 1.70158f, u = t - 1;
         return u * u * ((s + 1) * u + s) + 1;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::easeName(c.ease));
    // 0 and 1 pin the ends, and 0.5 is where the in-out quadratic changes from one half of its
    // formula to the other.
    for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.7f, 0.9f, 1.0f}) {
      EXPECT_NEAR(engine::easeProgress(c.ease, t), c.expected(t), 1e-5f) << "t = " << t;
    }
    EXPECT_EQ(engine::easeFromName(engine::easeName(c.ease)), c.ease);
  }
  // Back out overshoots the end before settling on it.
  EXPECT_GT(engine::easeProgress(Ease::BackOut, 0.6f), 1.05f);
  // An unknown name gives an empty result rather than falling back to some default curve.
  EXPECT_FALSE(engine::easeFromName("Bounce"));
}

TEST_F(TweenTest, MovesAlongItsCurveOnTheGameClockAndCompletesOnce) {
  engine::Transform& panel = object("Panel");
  int completions = 0;
  Vec3 atCompletion;
  tweens.moveLocal(panel, Vec3(0, 0, 0), Vec3(-1280, 720, 0), 0.5f).ease(Ease::SineInOut).onComplete([&] {
    ++completions;
    atCompletion = panel.localPosition();
  });
  frames(5);  // 0.1 s of 0.5 s
  const float p = engine::easeProgress(Ease::SineInOut, 0.2f);
  // Progress at a fifth of the time is about 0.0955, so the panel stands near (-122.2, 68.8). The
  // tolerance is wider than the default because a travel of 1280 units magnifies small float
  // errors.
  expectNear(panel.localPosition(), Vec3(-1280 * p, 720 * p, 0), 0.05f);
  // Not snapped to whole units.
  EXPECT_NE(panel.localPosition().x, std::round(panel.localPosition().x));

  // Brings the total to 24 frames, 0.48 s, one frame short of the end.
  frames(19);
  EXPECT_EQ(completions, 0);
  frames(1);  // 25 frames = 0.5 s
  EXPECT_EQ(completions, 1);
  // Compared exactly: the end value is already in place when the callback runs, with no rounding
  // left over from the curve.
  EXPECT_EQ(atCompletion, Vec3(-1280, 720, 0));
  EXPECT_EQ(tweens.runningCount(), 0);
  frames(10);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ScalesUniformlyOrPerAxisFromTheCurrentScale) {
  engine::Transform& label = object("Label");
  engine::Transform& bar = object("Bar");
  label.setLocalScale(Vec3(2.0f));
  // Only the target is given, so the tween starts from the scale of 2 set above; halfway to 1 is
  // 1.5.
  tweens.scale(label, 1.0f, 0.2f).ease(Ease::Linear);
  tweens.scale(bar, Vec3(1, 1, 1), Vec3(3, 0.5f, 1), 0.2f).ease(Ease::Linear);
  frames(5);
  expectNear(label.localScale(), Vec3(1.5f));
  expectNear(bar.localScale(), Vec3(2, 0.75f, 1));
  frames(5);
  EXPECT_EQ(label.localScale(), Vec3(1.0f));
  EXPECT_EQ(bar.localScale(), Vec3(3, 0.5f, 1));
}

TEST_F(TweenTest, StandsStillWhileTheTimeScaleIsZero) {
  engine::Transform& panel = object("Panel");
  bool done = false;
  tweens.moveLocal(panel, Vec3(100, 0, 0), 0.1f).ease(Ease::Linear).onComplete([&] { done = true; });
  frames(2);
  const Vec3 held = panel.localPosition();
  scene.clock().setTimeScale(0.0f);
  // These frames run with no game time passing. The tween keeps the 0.04 s it had, so three more
  // frames complete it once the scale is back to 1.
  frames(50);
  EXPECT_EQ(panel.localPosition(), held);
  EXPECT_FALSE(done);
  scene.clock().setTimeScale(1.0f);
  frames(3);
  EXPECT_TRUE(done);
}

TEST_F(TweenTest, StoppingATargetEndsItsTweensWithoutCompletingOthersGoOn) {
  engine::Transform& a = object("A");
  engine::Transform& b = object("B");
  int aDone = 0, bDone = 0;
  tweens.moveLocal(a, Vec3(10, 0, 0), 0.1f).onComplete([&] { ++aDone; });
  tweens.scale(a, 3.0f, 0.1f).onComplete([&] { ++aDone; });
  const engine::TweenId bId = tweens.moveLocal(b, Vec3(0, 10, 0), 0.1f).onComplete([&] { ++bDone; }).id();
  frames(2);
  const Vec3 aHeld = a.localPosition();
  // The count covers both the move and the scale on this target. Stopping leaves the object where
  // it stood, neither jumping to the end nor returning to the start.
  EXPECT_EQ(tweens.stopAll(a), 2);
  EXPECT_FALSE(tweens.isTweening(a));
  EXPECT_TRUE(tweens.isRunning(bId));
  frames(10);
  EXPECT_EQ(aDone, 0);
  EXPECT_EQ(a.localPosition(), aHeld);
  EXPECT_EQ(bDone, 1);
  EXPECT_EQ(b.localPosition(), Vec3(0, 10, 0));
  // The finished tween's id stays stale when its slot is reused.
  const engine::TweenId reused = tweens.moveLocal(b, Vec3(0), 1.0f).id();
  EXPECT_FALSE(tweens.isRunning(bId));
  EXPECT_TRUE(tweens.isRunning(reused));
}

TEST_F(TweenTest, ATargetDestroyedMidwayEndsItsTweenSilently) {
  engine::Transform& doomed = object("Doomed");
  engine::Transform& child = scene.createObject("Child", &doomed).transform();
  bool called = false;
  tweens.moveLocal(child, Vec3(5, 0, 0), 0.1f).onComplete([&] { called = true; });
  // Capturing starts before the destruction, so an error logged by the tween's next step would be
  // counted.
  engine::LogCapture log;
  frames(1);
  // Destroying the parent takes the child with it, so the tween loses its target without being
  // stopped directly.
  scene.destroy(doomed.gameObject());
  frames(10);
  EXPECT_FALSE(called);
  EXPECT_EQ(tweens.runningCount(), 0);
  EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
}

TEST_F(TweenTest, ACompletionMayChainATweenThatStartsInTheNextPhase) {
  engine::Transform& panel = object("Panel");
  std::vector<std::string> journal;
  // Lasts two frames, so the completion, and with it the second tween, falls in the second frame.
  tweens.moveLocal(panel, Vec3(0), Vec3(0, -100, 0), 0.04f).ease(Ease::Linear).onComplete([&] {
    journal.push_back("out done");
    tweens.moveLocal(panel, Vec3(-200, 0, 0), Vec3(0), 0.04f).ease(Ease::Linear).onComplete([&] {
      journal.push_back("in done");
    });
  });
  frames(2);
  ASSERT_EQ(journal, std::vector<std::string>{"out done"});
  EXPECT_EQ(panel.localPosition(), Vec3(-200, 0, 0));  // placed at its start, not yet stepped
  frames(1);
  // One frame is half of the second tween's 0.04 s, hence halfway from -200 to 0.
  expectNear(panel.localPosition(), Vec3(-100, 0, 0), 0.01f);
  frames(1);
  EXPECT_EQ(journal.back(), "in done");
  EXPECT_EQ(panel.localPosition(), Vec3(0));
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndOtherTweensStillRun) {
  engine::Transform& a = object("A");
  engine::Transform& b = object("B");
  bool bDone = false;
  // Both tweens end in the same frame, and the throwing one is made first, so its exception must
  // not keep the other's completion from running.
  tweens.moveLocal(a, Vec3(1, 0, 0), 0.02f).onComplete([] { throw engine::MissingReferenceError("gone"); });
  tweens.moveLocal(b, Vec3(1, 0, 0), 0.02f).onComplete([&] { bDone = true; });
  engine::LogCapture log;
  frames(1);
  EXPECT_TRUE(bDone);
  EXPECT_EQ(log.count(engine::LogLevel::Error, "gone"), 1);
  // A target that is not a number is refused at the call itself, not in a later frame.
  EXPECT_THROW(tweens.moveLocal(a, Vec3(NAN, 0, 0), 1.0f), engine::EngineError);
}

// Starts a 0.1 s tween from its first frame step, as game code does from an event response.
class StartsATweenInItsFirstStep final : public engine::Component {
 public:
  // Stays -1 until the tween completes, which lets the test tell "not yet" from a frame number.
  int completedInFrame = -1;
  void update() override {
    // Updates come once a frame; without this guard a new tween would start in each of them.
    if (started_) return;
    started_ = true;
    engine::TweenSystem::of(scene()).scale(transform(), Vec3(0), Vec3(1), 0.1f).onComplete([this] {
      completedInFrame = static_cast<int>(scene().clock().frameCount());
    });
  }

 private:
  bool started_ = false;
};

// The duration counts from the game time of the frame that starts the tween, as a delayed call's
// does: stepping it by that frame's own time as well ended it a frame early.
TEST_F(TweenTest, ATweenStartedDuringAFrameLastsItsWholeDurationFromThatFrame) {
  auto& starter = scene.createObject("Starter").addComponent<StartsATweenInItsFirstStep>();
  frames(1);  // frame 1 starts it: 0.1 s is 5 frames of 0.02 s from there
  EXPECT_EQ(starter.transform().localScale(), Vec3(0));
  frames(4);
  EXPECT_EQ(starter.completedInFrame, -1);
  frames(1);
  // Started in frame 1 and lasting 5 frames, it ends in frame 6; counting frame 1's own time would
  // give 5.
  EXPECT_EQ(starter.completedInFrame, 6);
  EXPECT_EQ(starter.transform().localScale(), Vec3(1));
}

}  // namespace
