// "Reduce Motion" on the follow camera: the comfort component sets the camera's editor values from
// the player's setting (calm, calmer still while following the rider's hips, the scene's own values
// when off), and the calm camera really turns after the bike more slowly.
#include <gtest/gtest.h>

#include <memory>

#include "cameras/bicycle_camera.h"
#include "cameras/camera_comfort.h"
#include "input/control_preferences.h"
#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/math/angles.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/terrain.h"

using engine::Vec3;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class CameraComfortTest : public ::testing::Test {
 protected:
  engine::LogCapture log;
  engine::Scene scene;
  engine::FrameLoop loop{scene};
  engine::PreferenceStore& store = *scene.services().add(std::make_unique<engine::PreferenceStore>(""));
  engine::GameObject* bike = nullptr;
  BicycleCamera* camera = nullptr;
  CameraComfort* comfort = nullptr;

  void SetUp() override {
    engine::GameObject& ground = scene.createObject("Terrain");
    ground.setTag("Terrain");
    ground.transform().setPosition({-100.0f, 0.0f, -100.0f});
    ground.addComponent<engine::Terrain>().setHeightfield(engine::Heightfield::flat(41, 41, 5.0f));
    bike = &scene.createObject("Bike");
    bike->setTag("Player");
    bike->transform().setPosition({0.0f, 0.5f, 0.0f});
    bike->addComponent<engine::Rigidbody>().setKinematic(true);
    engine::Scene::ConstructionBatch batch(scene);
    engine::GameObject& o = scene.createObject("Main Camera");
    camera = &o.addComponent<BicycleCamera>();
    camera->distance = 6.0f;
    camera->height = 2.5f;
    camera->rotationSnapTime = 0.3f;
    camera->heightDamping = 2.0f;
    camera->distanceSnapTime = 0.2f;
    comfort = &o.addComponent<CameraComfort>();
  }
  void reduceMotion(bool on) { store.setInt(control_prefs::kReduceMotion, on ? 1 : 0); }
  void frames(int count) {
    for (int i = 0; i < count; ++i) loop.runFrame(kFrame);
  }
  // The camera's heading 0.4 s after the bike turned from 0 to 90 degrees, the camera at rest before.
  float headingAfterATurn() {
    bike->transform().setEulerAngles({0.0f, 0.0f, 0.0f});
    frames(600);
    bike->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    frames(24);
    return engine::reduceAngle(camera->transform().eulerAngles().y);
  }
};

TEST_F(CameraComfortTest, SetsTheCamerasEditorValuesFromTheSetting) {
  frames(2);
  EXPECT_FALSE(comfort->calm());
  EXPECT_FLOAT_EQ(camera->rotationSnapTime, 0.3f);

  reduceMotion(true);
  frames(1);
  EXPECT_TRUE(comfort->calm());
  EXPECT_FLOAT_EQ(camera->rotationSnapTime, 0.75f);
  EXPECT_FLOAT_EQ(camera->heightDamping, 0.8f);
  EXPECT_FLOAT_EQ(camera->distanceSnapTime, 0.6f);

  // The crash response points the camera at the rider's hips: steadier still while it follows them.
  engine::GameObject& hips = scene.createObject("Hips");
  auto& hipsBody = hips.addComponent<engine::Rigidbody>();
  hipsBody.setKinematic(true);
  camera->cyclistHips = &hips;
  camera->cyclistHipsRigidbody = &hipsBody;
  camera->FollowCyclist();
  frames(1);
  EXPECT_FLOAT_EQ(camera->rotationSnapTime, 1.5f);
  EXPECT_FLOAT_EQ(camera->heightDamping, 0.5f);

  reduceMotion(false);
  frames(1);
  EXPECT_FLOAT_EQ(camera->rotationSnapTime, 0.3f);
  EXPECT_FLOAT_EQ(camera->heightDamping, 2.0f);
  EXPECT_FLOAT_EQ(camera->distanceSnapTime, 0.2f);
  EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
}

TEST_F(CameraComfortTest, TheCalmCameraTurnsAfterTheBikeMoreSlowly) {
  const float normal = headingAfterATurn();
  reduceMotion(true);
  const float calm = headingAfterATurn();
  EXPECT_GT(normal, 60.0f);
  EXPECT_LT(calm, normal - 15.0f);
  EXPECT_GT(calm, 10.0f) << "calmer, yet still following";
}

}  // namespace
