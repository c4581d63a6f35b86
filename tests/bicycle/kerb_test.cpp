// Kerb strikes are riding, not crashing: the bike hops up and down a kerb at the road's edge, at an
// angle and at speed, and its crash sensor never touches anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <tuple>

#include "events/game_event_listener.h"
#include "platform/content/prefab.h"
#include "platform/content/resources.h"
#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/input_system.h"
#include "platform/math/angles.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "tests/bicycle/bike_prefab.h"
#include "vehicle/bicycle_controller.h"

using engine::Vec3;

namespace {

// Rides the bike prefab over a raised box at several angles, speeds and heights, and counts how
// often the content's crash event is raised. The listener is wired to that event before the bike
// is created, so its count covers the whole ride. The bike is given its speed directly after one
// frame and then keeps pedalling while the highest point is recorded. The checks at the end
// combine that peak, the final upright pose and the crash count, so neither missing the kerb nor
// falling over can pass.
class CountingListener final : public Vorlo::GameEvents::GameEventListener {
 public:
  int raised = 0;
  void OnEventRaised() override { ++raised; }
};

// (angle between the bike's heading and the kerb line in degrees, speed m/s, kerb height m)
class KerbStrike : public bike_prefab::SceneTest<::testing::TestWithParam<std::tuple<float, float, float>>> {};

TEST_P(KerbStrike, UpAndDownAKerbIsNoCrash) {
  const auto [angle, speed, height] = GetParam();
  ASSERT_EQ(content.library().errors().count(), 0) << content.errorText();
  content.library().attach(scene);
  engine::GameObject& road = scene.createObject("Road");
  road.setTag("Ground");
  // Half the 1 m thickness below zero puts the road's top face at y = 0, the level from which the
  // kerb and wheel heights are measured.
  road.transform().setPosition({0.0f, -0.5f, 0.0f});
  road.addComponent<engine::BoxCollider>().setSize({400.0f, 1.0f, 400.0f});
  // A raised verge 6 m wide whose near edge crosses the bike's path 8 m ahead.
  engine::GameObject& verge = scene.createObject("Verge");
  verge.setTag("Ground");
  // At 90 degrees the yaw is 0 and the edge lies square across the path; at 30 the yaw is -60 and
  // the edge meets the heading at 30 degrees.
  verge.transform().setRotation(engine::fromEuler(0.0f, angle - 90.0f, 0.0f));
  // Moving the centre half the 6 m width along the verge's own forward axis keeps the near edge
  // passing through x = 0, z = 8 at any angle. Half the height in y rests the box on the road with
  // its top at the kerb height.
  verge.transform().setPosition(Vec3(0.0f, height * 0.5f, 8.0f) + 3.0f * verge.transform().forward());
  verge.addComponent<engine::BoxCollider>().setSize({80.0f, height, 6.0f});
  CountingListener* crashes = nullptr;
  {
    engine::Scene::ConstructionBatch batch(scene);
    crashes = &scene.createObject("Crash Listener").addComponent<CountingListener>();
    // The event is assigned while the construction batch is still open, so the listener has it
    // before the scope closes.
    crashes->Event = &content.crashEvent();
  }
  engine::Prefab* prefab = engine::Resources::of(scene).load(bike_prefab::kPrefabPath);
  ASSERT_NE(prefab, nullptr) << content.errorText();
  engine::GameObject& root =
      prefab->instantiate(scene, Vec3(0.0f, bike_prefab::kWheelRadius + 0.05f, 0.0f), engine::identityRotation());
  auto& body = *root.getComponent<engine::Rigidbody>();
  auto& bike = *root.getComponent<BicycleController>();
  bike.AllowInputActions(true);
  bike.ForceBrake(false);
  loop.runFrame(engine::kFixedStepSeconds);
  // Sets the case's speed along +z, the heading given by the identity rotation, so the strike does
  // not depend on how fast pedalling could build it up.
  body.setVelocity(Vec3(0.0f, 0.0f, speed));
  input.setControl("<Gamepad>/buttonEast", 1.0f);
  float highest = 0.0f;
  for (int i = 0; i < 150; ++i) {
    loop.runFrame(engine::kFixedStepSeconds);
    // The peak is kept because the bike may have dropped off the far side by the last frame.
    highest = std::max(highest, root.transform().position().y);
    if (std::getenv("BK_KERB_TRACE")) {
      const Vec3 p = root.transform().position();
      const Vec3 e = root.transform().eulerAngles();
      std::printf("%d pos %.2f %.2f %.2f euler %.1f %.1f %.1f v %.2f crash %d\n", i, p.x, p.y, p.z, e.x, e.y, e.z,
                  glm::length(body.velocity()), crashes->raised);
    }
  }
  EXPECT_GT(highest, height + 0.2f) << "the bike rode up onto the verge";
  // An up component of 0.9 allows about 26 degrees of combined pitch and roll at the end of the
  // ride.
  EXPECT_GT(root.transform().up().y, 0.9f) << "and stays on its wheels";
  EXPECT_EQ(crashes->raised, 0);
  EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
}

// Ranges from a square strike at 90 degrees to a shallow one at 20, where the wheels meet the edge
// almost lengthwise.
INSTANTIATE_TEST_SUITE_P(AnglesAndSpeeds, KerbStrike,
                         ::testing::Values(std::make_tuple(90.0f, 8.0f, 0.12f), std::make_tuple(30.0f, 12.0f, 0.12f),
                                           std::make_tuple(60.0f, 16.0f, 0.15f), std::make_tuple(20.0f, 6.0f, 0.15f)));

}  // namespace
