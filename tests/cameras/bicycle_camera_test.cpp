// The follow camera on a small scene: a terrain, a "Player" body to chase and the camera itself,
// run whole frames at a time (its step runs after all other frame work).
#include <gtest/gtest.h>

#include <cmath>

#include "cameras/bicycle_camera.h"
#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/math/angles.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/terrain.h"

using engine::Vec3;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class BicycleCameraTest : public ::testing::Test {
 protected:
  engine::LogCapture log;
  engine::Scene scene;
  engine::FrameLoop loop{scene};
  engine::Terrain* terrain = nullptr;
  engine::GameObject* bikeObject = nullptr;
  engine::Rigidbody* bikeBody = nullptr;
  BicycleCamera* camera = nullptr;

  // A flat terrain 200 m square centred on the origin, at height 0.
  void SetUp() override {
    engine::GameObject& ground = scene.createObject("Terrain");
    ground.setTag("Terrain");
    ground.transform().setPosition({-100.0f, 0.0f, -100.0f});
    terrain = &ground.addComponent<engine::Terrain>();
    terrain->setHeightfield(engine::Heightfield::flat(41, 41, 5.0f));
  }

  // The bike: a body that holds still where the test puts it.
  void spawnBike(const Vec3& position, float headingDegrees) {
    bikeObject = &scene.createObject("Bike");
    bikeObject->setTag("Player");
    bikeObject->transform().setPosition(position);
    bikeObject->transform().setEulerAngles({0.0f, headingDegrees, 0.0f});
    bikeBody = &bikeObject->addComponent<engine::Rigidbody>();
    bikeBody->setKinematic(true);
  }
  void addCamera(float lookAtHeight = 1.0f) {
    engine::Scene::ConstructionBatch batch(scene);
    engine::GameObject& o = scene.createObject("Main Camera");
    o.setTag("MainCamera");
    camera = &o.addComponent<BicycleCamera>();
    camera->lookAtHeight = lookAtHeight;
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) loop.runFrame(kFrame);
  }
  Vec3 cameraPosition() const { return camera->transform().position(); }
  float cameraHeading() const { return camera->transform().eulerAngles().y; }
  // Where a resting camera belongs: `distance` behind the bike on its heading, `height` above it.
  Vec3 restPoint(float distance, float height) const {
    const float h = bikeObject->transform().eulerAngles().y * engine::kDegToRad;
    return bikeObject->transform().position() + Vec3(-distance * std::sin(h), height, -distance * std::cos(h));
  }
};

}  // namespace

TEST_F(BicycleCameraTest, RestsBehindAStandingBikeAimingAboveIt) {
  spawnBike({3.0f, 0.5f, 5.0f}, 30.0f);
  addCamera(1.5f);
  frames(600);
  EXPECT_LT(glm::length(cameraPosition() - restPoint(20.0f, 5.0f)), 0.01f);
  const Vec3 aim = bikeObject->transform().position() + Vec3(0.0f, 1.5f, 0.0f);
  EXPECT_GT(glm::dot(camera->transform().forward(), glm::normalize(aim - cameraPosition())), 0.99999f);
  EXPECT_NEAR(camera->transform().up().y,
              std::sqrt(1.0f - camera->transform().forward().y * camera->transform().forward().y), 1e-4f)
      << "no roll: world up is up";
  EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
}

TEST_F(BicycleCameraTest, DistanceSnapsWithinOneFrameAndIgnoresSpeedWithoutAMultiplier) {
  spawnBike({0.0f, 0.5f, 0.0f}, 0.0f);
  addCamera();
  // The first enable starts from distance 0; with distanceSnapTime 0 the goal is reached at once.
  frames(1);
  EXPECT_NEAR(camera->usedDistance, 20.0f, 20.0f * 5e-5f);
  // distanceMultiplier 0: a fast bike keeps the distance.
  bikeBody->setKinematic(false);
  bikeBody->setUseGravity(false);
  bikeBody->setVelocity({0.0f, 0.0f, 15.0f});
  frames(3);
  EXPECT_NEAR(camera->usedDistance, 20.0f, 1e-3f);
}

TEST_F(BicycleCameraTest, TurnsTheShortWayThroughNorthFrom350To10Degrees) {
  spawnBike({0.0f, 0.5f, 0.0f}, 350.0f);
  addCamera();
  frames(300);
  ASSERT_NEAR(cameraHeading(), 350.0f, 0.5f);
  bikeObject->transform().setEulerAngles({0.0f, 10.0f, 0.0f});
  for (int i = 0; i < 120; ++i) {
    frames(1);
    const float h = cameraHeading();
    EXPECT_TRUE(h >= 349.0f || h <= 10.5f) << "frame " << i << " heading " << h;
  }
  EXPECT_NEAR(cameraHeading(), 10.0f, 0.5f);
}

TEST_F(BicycleCameraTest, KeepsOneUnitAboveAHillAndEasesOnFromThere) {
  // A ridge 20 m behind the bike, 9 m high: above the camera's wanted height of 5.5 m.
  engine::Heightfield field = engine::Heightfield::flat(41, 41, 5.0f);
  for (int x = 0; x < 41; ++x) field.at(x, 16) = 9.0f;  // z = -20 in the world
  terrain->setHeightfield(field);
  spawnBike({0.0f, 0.5f, 0.0f}, 0.0f);
  addCamera();
  frames(200);
  EXPECT_NEAR(cameraPosition().y, 10.0f, 1e-3f) << "one unit above the ridge";
  EXPECT_NEAR(cameraPosition().z, -20.0f, 1e-3f);
  // Off the ridge, the height eases down from the raised height rather than jumping.
  field.at(0, 0) = 0.0f;
  for (int x = 0; x < 41; ++x) field.at(x, 16) = 0.0f;
  terrain->setHeightfield(field);
  frames(1);
  const float share = 2.0f * engine::kFixedStepSeconds;
  EXPECT_NEAR(cameraPosition().y, 10.0f + (5.5f - 10.0f) * share, 1e-3f);
}

TEST_F(BicycleCameraTest, FollowCyclistChasesTheHipsAndTheirSpeed) {
  spawnBike({0.0f, 0.5f, 0.0f}, 0.0f);
  engine::GameObject& hips = scene.createObject("Hips");
  hips.setTag("CyclistHips");
  hips.transform().setPosition({4.0f, 1.0f, 6.0f});
  auto& hipsBody = hips.addComponent<engine::Rigidbody>();
  hipsBody.setUseGravity(false);
  hipsBody.setVelocity({0.0f, 0.0f, 10.0f});
  addCamera();
  camera->distanceMultiplier = 0.5f;
  frames(2);
  EXPECT_NEAR(camera->usedDistance, 20.0f, 1e-3f) << "the standing bike sets the distance";
  camera->FollowCyclist();
  frames(1);
  EXPECT_EQ(camera->target.get(), &hips);
  EXPECT_NEAR(camera->usedDistance, 20.0f + 0.5f * glm::length(hipsBody.velocity()), 1e-2f);
  EXPECT_NEAR(cameraPosition().x, hips.transform().position().x, 1e-3f);

  // The next enable goes back to the bike.
  camera->setEnabled(false);
  camera->setEnabled(true);
  EXPECT_EQ(camera->target.get(), bikeObject);
}

TEST_F(BicycleCameraTest, WithoutABikeSwitchesItselfOffUntilEnabledAgain) {
  addCamera();
  EXPECT_FALSE(camera->enabled());
  const Vec3 before = cameraPosition();
  frames(5);
  EXPECT_EQ(cameraPosition(), before);
  spawnBike({0.0f, 0.5f, 0.0f}, 0.0f);
  camera->setEnabled(true);
  EXPECT_TRUE(camera->enabled());
  frames(1);
  EXPECT_NEAR(cameraPosition().z, -20.0f, 1e-3f);
  // A removed bike leaves the camera where it is.
  const Vec3 last = cameraPosition();
  scene.destroy(*bikeObject);
  frames(3);
  EXPECT_EQ(cameraPosition(), last);
}
