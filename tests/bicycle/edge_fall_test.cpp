// A bike that leaves a shipped track's land, off any side or corner of its terrain, is caught by
// the track's "Ground"-tagged floor and comes to rest on it, instead of falling on towards the
// world floor, which keeps the "Player"; and the attempt ends as a crash even when the bike comes
// down upright on its wheels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "events/game_event.h"
#include "platform/content/prefab.h"
#include "platform/content/resources.h"
#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/input_system.h"
#include "platform/math/angles.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/terrain.h"
#include "tests/bicycle/bike_prefab.h"
#include "vehicle/bicycle_controller.h"

using engine::Vec3;

namespace {

class EdgeFall : public bike_prefab::SceneTest<::testing::TestWithParam<int>> {};

TEST_P(EdgeFall, ABikeLeavingTheLandAnywhereIsCaughtByTheFloor) {
  const int n = GetParam();
  ASSERT_EQ(content.library().errors().count(), 0) << content.errorText();
  content.library().attach(scene);
  engine::Prefab* track = engine::Resources::of(scene).load("Tracks/Track " + std::to_string(n));
  ASSERT_NE(track, nullptr) << content.errorText();
  track->instantiate(scene);
  loop.runFrame(engine::kFixedStepSeconds);
  engine::Terrain* terrain = nullptr;
  for (engine::GameObject* root : scene.rootObjects()) {
    if (!terrain) terrain = root->getComponentInChildren<engine::Terrain>(true);
  }
  ASSERT_NE(terrain, nullptr);
  engine::GameObject* floor = scene.find("Track " + std::to_string(n) + "/Floor");
  ASSERT_NE(floor, nullptr);
  ASSERT_TRUE(floor->compareTag("Ground"));
  auto* floorBox = floor->getComponent<engine::BoxCollider>();
  ASSERT_NE(floorBox, nullptr);
  const float floorTop = floor->transform().position().y + 0.5f * floorBox->size().y;
  const engine::Heightfield& field = terrain->heightfield();
  const Vec3 corner = terrain->transform().position();
  const float size = field.sizeX();
  const Vec3 centre = corner + Vec3(size * 0.5f, 0.0f, size * 0.5f);
  engine::Prefab* bikePrefab = engine::Resources::of(scene).load(bike_prefab::kPrefabPath);
  ASSERT_NE(bikePrefab, nullptr) << content.errorText();

  int crashes = 0;
  const int observer = Vorlo::GameEvents::GameEvent::addRaiseObserver([&](const Vorlo::GameEvents::GameEvent& event) {
    if (event.name() == "Crash") ++crashes;
  });

  // Off the middle of each side and off each corner, riding straight out at 20 m/s.
  for (int side = 0; side < 8; ++side) {
    const float angle = static_cast<float>(side) * 45.0f;
    const Vec3 out(std::sin(angle * engine::kDegToRad), 0.0f, std::cos(angle * engine::kDegToRad));
    // The point 2 m inside the terrain's square along `out` from its centre.
    const float reach = 0.5f * size / std::max(std::abs(out.x), std::abs(out.z)) - 2.0f;
    Vec3 start = centre + out * reach;
    start.y = terrain->sampleHeight(start) + bike_prefab::kWheelRadius + 0.3f;
    SCOPED_TRACE("track " + std::to_string(n) + ", heading " + std::to_string(static_cast<int>(angle)) + " degrees");
    engine::GameObject& bike = bikePrefab->instantiate(scene, start, engine::fromEuler(0.0f, angle, 0.0f));
    bike.setTag("Player");
    auto& body = *bike.getComponent<engine::Rigidbody>();
    auto& controller = *bike.getComponent<BicycleController>();
    controller.AllowInputActions(true);
    controller.ForceBrake(false);
    input.setControl("<Gamepad>/buttonEast", 1.0f);
    loop.runFrame(engine::kFixedStepSeconds);
    body.setVelocity(out * 20.0f);
    const int crashesBefore = crashes;
    float lowest = start.y;
    bool left = false;
    for (int i = 0; i < 500; ++i) {
      loop.runFrame(engine::kFixedStepSeconds);
      lowest = std::min(lowest, bike.transform().position().y);
      const Vec3 p = bike.transform().position() - centre;
      left = left || std::max(std::abs(p.x), std::abs(p.z)) > 0.5f * size;
    }
    EXPECT_TRUE(left) << "the bike rode off the land";
    EXPECT_GT(lowest, floorTop - 1.0f) << "the bike fell through or past the floor";
    EXPECT_LT(bike.transform().position().y, floorTop + 2.0f) << "the bike rests on the floor";
    EXPECT_LT(std::abs(body.velocity().y), 1.0f) << "the bike rests on the floor";
    EXPECT_GE(crashes, crashesBefore + 1) << "leaving the land ends the attempt as a crash";
    scene.destroy(bike);
    scene.flushDestroyed();
  }
  Vorlo::GameEvents::GameEvent::removeRaiseObserver(observer);
}

INSTANTIATE_TEST_SUITE_P(Tracks, EdgeFall, ::testing::Range(1, 6),
                         [](const auto& info) { return "Track" + std::to_string(info.param); });

}  // namespace
