// A held turn goes the way of the stick on every step: right input turns right, left input turns
// left, from walking pace to the bike's fastest downhill, on level ground, up, down and across
// slopes, on boxes and on heightfields. Both the bike's heading and its direction of travel are
// checked after each step, and the bike's rigid bump stops (the physics wheels) must stay off the
// ground: their touch, inside the lean and sliding, is what turned the bike the wrong way.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>

#include "platform/content/prefab.h"
#include "platform/content/resources.h"
#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/input_system.h"
#include "platform/math/angles.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "tests/bicycle/bike_prefab.h"
#include "tests/bicycle/slope_ground.h"
#include "vehicle/bicycle_controller.h"

using engine::Vec2;
using engine::Vec3;
using slope_ground::Kind;

namespace {

// Counts the contacts of the bike's physics wheels with anything (they sit on the bike's body).
class BumpStopWatch final : public engine::Component {
 public:
  int touches = 0;
  void onCollisionStay(const engine::Collision& c) override { count(c); }
  void onCollisionEnter(const engine::Collision& c) override { count(c); }

 private:
  void count(const engine::Collision& c) {
    const std::string& name = c.thisCollider->gameObject().name();
    if (name == "Front Physics Wheel" || name == "Rear Physics Wheel") ++touches;
  }
};

struct TurnCase {
  Kind ground;
  float grade;     // (degrees) of the slope
  float downhill;  // heading of the downhill direction relative to the bike's (degrees): 0 down, 180 up, 90 across
  float speed;     // (m/s) at the start of the turn
  bool pedal;      // the rider pedals throughout (or coasts)
  const char* what;
};

std::string describe(const TurnCase& c) {
  char text[160];
  std::snprintf(text, sizeof text, "%s on %s, grade %.0f, %.0f m/s", c.what, slope_ground::name(c.ground), c.grade,
                c.speed);
  return text;
}

float headingOf(const Vec3& v) { return std::atan2(v.x, v.z) * engine::kRadToDeg; }

class TurnDirection : public bike_prefab::SceneTest<::testing::TestWithParam<std::tuple<TurnCase, float>>> {
 protected:
  engine::GameObject* root = nullptr;
  engine::Rigidbody* body = nullptr;
  BumpStopWatch* bumpStops = nullptr;

  void SetUp() override {
    ASSERT_EQ(content.library().errors().count(), 0) << content.errorText();
    content.library().attach(scene);
    const TurnCase& c = turnCase();
    slope_ground::build(scene, c.ground, c.grade, c.downhill);
    engine::Prefab* prefab = engine::Resources::of(scene).load(bike_prefab::kPrefabPath);
    ASSERT_NE(prefab, nullptr) << content.errorText();
    // Upright, heading along +z, pitched with the slope under it: nose down when riding downhill.
    const float pitch =
        std::atan(std::tan(c.grade * engine::kDegToRad) * std::cos(c.downhill * engine::kDegToRad)) * engine::kRadToDeg;
    root = &prefab->instantiate(scene, Vec3(0.0f, bike_prefab::kWheelRadius + 0.05f, 0.0f),
                                engine::fromEuler(pitch, 0.0f, 0.0f));
    body = root->getComponent<engine::Rigidbody>();
    engine::Scene::ConstructionBatch batch(scene);
    bumpStops = &root->addComponent<BumpStopWatch>();
    auto& bike = *root->getComponent<BicycleController>();
    bike.AllowInputActions(true);
    bike.ForceBrake(false);
  }
  void TearDown() override { EXPECT_EQ(log.count(engine::LogLevel::Error), 0); }

  const TurnCase& turnCase() const { return std::get<0>(GetParam()); }
  // One frame with the stick at `steer`.
  void frame(float steer) {
    input.setControl("<Gamepad>/buttonEast", turnCase().pedal ? 1.0f : 0.0f);
    input.setControl("<Gamepad>/leftStick", Vec2(steer, 0.0f));
    loop.runFrame(engine::kFixedStepSeconds);
  }
};

TEST_P(TurnDirection, HeldTurnGoesTheStickWayOnEveryStep) {
  const TurnCase& c = turnCase();
  const float side = std::get<1>(GetParam());
  // The bike starts upright and rolling at the case's speed; a few steps let the springs settle.
  frame(0.0f);
  body->setVelocity(root->transform().forward() * c.speed);
  for (int i = 0; i < 10; ++i) frame(0.0f);
  ASSERT_NEAR(glm::length(body->velocity()), c.speed, 0.1f * c.speed + 0.3f) << describe(c);
  {
    float lastYaw = root->transform().eulerAngles().y;
    float lastTravel = headingOf(body->velocity());
    const float startYaw = lastYaw;
    int wrongYaw = 0, wrongTravel = 0, firstWrong = -1;
    constexpr int kSteps = 100;
    // The smoothed steering needs a few steps before the bike answers.
    constexpr int kAnswerSteps = 5;
    for (int step = 0; step < kSteps; ++step) {
      frame(side);
      const float yaw = root->transform().eulerAngles().y;
      const float travel = headingOf(body->velocity());
      const bool yawWrong = side * engine::deltaAngle(lastYaw, yaw) <= 0.0f;
      const bool travelWrong = side * engine::deltaAngle(lastTravel, travel) <= 0.0f;
      if (std::getenv("BK_TURN_TRACE")) {
        const Vec3 v = body->velocity();
        std::printf("%d yaw %.3f dyaw %.3f travel %.3f dtravel %.3f v(%.3f %.3f %.3f) w(%.3f %.3f %.3f) roll %.2f\n",
                    step, yaw, engine::deltaAngle(lastYaw, yaw), travel, engine::deltaAngle(lastTravel, travel), v.x,
                    v.y, v.z, body->angularVelocity().x, body->angularVelocity().y, body->angularVelocity().z,
                    engine::reduceAngle(root->transform().eulerAngles().z));
      }
      lastYaw = yaw;
      lastTravel = travel;
      if (step < kAnswerSteps) continue;
      wrongYaw += yawWrong;
      wrongTravel += travelWrong;
      if ((yawWrong || travelWrong) && firstWrong < 0) firstWrong = step;
    }
    const char* way = side > 0 ? "right" : "left";
    EXPECT_EQ(wrongYaw, 0) << describe(c) << ", " << way << ": steps turning the bike the other way, first at "
                           << firstWrong;
    EXPECT_EQ(wrongTravel, 0) << describe(c) << ", " << way << ": steps turning its travel the other way, first at "
                              << firstWrong;
    EXPECT_GT(side * engine::deltaAngle(startYaw, lastYaw), c.speed < 4.0f ? 5.0f : 15.0f)
        << describe(c) << ", " << way;
  }
  EXPECT_EQ(bumpStops->touches, 0) << describe(c) << ": the physics wheels touched the ground";
}

// Road grades up to 8 degrees, the test ramp's 15 degree descent, speeds from walking pace to the
// fastest the bike reaches downhill (about 18 m/s at the foot of the test ground's hills).
const TurnCase kCases[] = {
    {Kind::Box, 0.0f, 0.0f, 2.0f, false, "level"},
    {Kind::Heightfield, 0.0f, 0.0f, 2.0f, false, "level"},
    {Kind::Box, 0.0f, 0.0f, 8.0f, true, "level"},
    {Kind::Heightfield, 0.0f, 0.0f, 14.0f, true, "level"},
    {Kind::Box, 8.0f, 180.0f, 3.0f, true, "uphill"},
    {Kind::Heightfield, 8.0f, 180.0f, 8.0f, true, "uphill"},
    {Kind::Box, 8.0f, 0.0f, 8.0f, false, "downhill"},
    {Kind::Heightfield, 15.0f, 0.0f, 15.0f, true, "downhill"},
    {Kind::Box, 15.0f, 0.0f, 20.0f, false, "downhill"},
    {Kind::Heightfield, 6.0f, 90.0f, 4.0f, true, "across (downhill to the right)"},
    {Kind::Box, 6.0f, -90.0f, 14.0f, true, "across (downhill to the left)"},
    {Kind::Heightfield, 8.0f, 90.0f, 18.0f, false, "across (downhill to the right)"},
};

INSTANTIATE_TEST_SUITE_P(Table, TurnDirection,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(1.0f, -1.0f)));

}  // namespace
