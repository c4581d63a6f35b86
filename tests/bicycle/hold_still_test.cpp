// A bike that stands still stays still: it settles on its springs within a second without a bob,
// a bike stopped with the brake held stays where it stopped, and one parked across a gentle slope
// with the brake held does not creep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/content/prefab.h"
#include "platform/content/resources.h"
#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/input_system.h"
#include "platform/math/angles.h"
#include "platform/physics/rigidbody.h"
#include "tests/bicycle/bike_prefab.h"
#include "tests/bicycle/slope_ground.h"
#include "vehicle/bicycle_controller.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// Checks how little the bike moves when nothing should move it. The fixture places the bike prefab
// just above a plane of chosen grade, releases it for input, and steps whole frames with fixed
// throttle and brake values. Tests chain several runs on the same bike, so each phase starts from
// the state the last one left, and a callback samples the body after each frame. Position and
// velocity are judged by their extremes over a phase, so a brief movement counts even if the bike
// returns.
class HoldStill : public bike_prefab::SceneTest<> {
 protected:
  engine::GameObject* root = nullptr;
  engine::Rigidbody* body = nullptr;

  // The bike on a plane of `grade` degrees, downhill towards `downhill` degrees from its heading.
  void place(float grade, float downhill, float drop = 0.05f) {
    ASSERT_EQ(content.library().errors().count(), 0) << content.errorText();
    content.library().attach(scene);
    slope_ground::build(scene, slope_ground::Kind::Heightfield, grade, downhill);
    engine::Prefab* prefab = engine::Resources::of(scene).load(bike_prefab::kPrefabPath);
    ASSERT_NE(prefab, nullptr) << content.errorText();
    // Slope along the heading only: 5 degrees with downhill at 0 gives a 5 degree pitch, while
    // downhill at 90 makes the cosine practically zero, so the bike starts level and the whole
    // slope runs sideways.
    const float pitch =
        std::atan(std::tan(grade * engine::kDegToRad) * std::cos(downhill * engine::kDegToRad)) * engine::kRadToDeg;
    root = &prefab->instantiate(scene, Vec3(0.0f, bike_prefab::kWheelRadius + drop, 0.0f),
                                engine::fromEuler(pitch, 0.0f, 0.0f));
    body = root->getComponent<engine::Rigidbody>();
    auto& bike = *root->getComponent<BicycleController>();
    // A new bike waits braked and ignores the rider, so both calls are needed before the gamepad
    // values in run() can drive it.
    bike.AllowInputActions(true);
    bike.ForceBrake(false);
  }
  void TearDown() override { EXPECT_EQ(log.count(engine::LogLevel::Error), 0); }

  template <class AfterFrame>
  void run(float seconds, float accelerate, float brake, AfterFrame after) {
    input.setControl("<Gamepad>/buttonEast", accelerate);
    input.setControl("<Gamepad>/buttonSouth", brake);
    // Adding 0.5 before the cast rounds to the nearest whole step, so a quotient just under a
    // whole number does not lose a frame.
    for (int i = 0; i < static_cast<int>(seconds / engine::kFixedStepSeconds + 0.5f); ++i) {
      loop.runFrame(engine::kFixedStepSeconds);
      after(i);
      if (std::getenv("BK_HOLD_TRACE")) {
        const Vec3 p = root->transform().position();
        const Vec3 v = body->velocity();
        std::printf("%d pos %.4f %.4f %.4f v %.4f %.4f %.4f\n", i, p.x, p.y, p.z, v.x, v.y, v.z);
      }
    }
  }
  void run(float seconds, float accelerate, float brake) {
    run(seconds, accelerate, brake, [](int) {});
  }
};

TEST_F(HoldStill, SettlesOnItsSpringsWithinASecondWithoutABob) {
  place(0.0f, 0.0f, 0.1f);
  float lowest = 1e9f;
  // Tracks the minimum from the first frame, so it includes the deepest compression after the 0.1
  // m drop.
  run(1.0f, 0.0f, 1.0f, [&](int) { lowest = std::min(lowest, root->transform().position().y); });
  const float settled = root->transform().position().y;
  // Both extremes start at the settled height, so their difference is the full travel in the next
  // two seconds.
  float highest = settled, deepest = settled, fastest = 0.0f;
  run(2.0f, 0.0f, 1.0f, [&](int) {
    highest = std::max(highest, root->transform().position().y);
    deepest = std::min(deepest, root->transform().position().y);
    fastest = std::max(fastest, glm::length(body->velocity()));
  });
  EXPECT_LT(highest - deepest, 0.002f) << "the body still moves on its springs after a second";
  EXPECT_LT(fastest, 0.01f);
  EXPECT_GT(lowest, settled - 0.02f) << "the first compression overshoots the rest height";
}

// Stopped with the brake held, on level ground and parked across a gentle slope.
class HoldStillOnGrade : public HoldStill, public ::testing::WithParamInterface<float> {};

TEST_P(HoldStillOnGrade, StoppedWithTheBrakeHeldStaysWhereItStopped) {
  place(GetParam(), 90.0f);
  run(0.5f, 0.0f, 0.0f);
  run(2.0f, 1.0f, 0.0f);
  // Proves the bike was really riding; otherwise the stop below would be met by one that never
  // moved.
  ASSERT_GT(glm::length(body->velocity()), 4.0f);
  run(3.0f, 0.0f, 1.0f);
  ASSERT_LT(glm::length(body->velocity()), 0.05f) << "the brake stops the bike";
  const Vec3 stopped = root->transform().position();
  float farthest = 0.0f;
  run(10.0f, 0.0f, 1.0f, [&](int) {
    const Vec3 d = root->transform().position() - stopped;
    // Keeps the greatest horizontal distance, so creeping away and back still counts; height is
    // left out because the springs may move it.
    farthest = std::max(farthest, std::hypot(d.x, d.z));
  });
  EXPECT_LT(farthest, 0.01f) << "grade " << GetParam();
}

// The values are grades in degrees: 0 is level ground, and 5 tilts the plane sideways through the
// test's fixed downhill angle of 90.
INSTANTIATE_TEST_SUITE_P(LevelAndAcrossASlope, HoldStillOnGrade, ::testing::Values(0.0f, 5.0f));

}  // namespace
