// The assembled bike ridden on flat ground, whole frames at a time: it rolls, turns, leans into
// the turn, stays upright on its wheels, and a hard landing on its top raises the crash event.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "events/events_types.h"
#include "events/game_event_listener.h"
#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/type_registry.h"
#include "platform/input/input_system.h"
#include "platform/math/angles.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "vehicle/bicycle_controller.h"
#include "vehicle/bike_builder.h"
#include "vehicle/bike_sfx.h"
#include "vehicle/basic_vehicle.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// Counts the raises of an event.
class CountingListener final : public Vorlo::GameEvents::GameEventListener {
 public:
  int raised = 0;
  void OnEventRaised() override { ++raised; }
};

class RideTest : public ::testing::Test {
 protected:
  engine::LogCapture log;
  BikeAssets assets;
  engine::Scene scene;
  engine::FrameLoop loop{scene};
  engine::InputSystem& input = engine::inputSystem(scene);
  engine::GameObject* root = nullptr;
  BicycleController* bike = nullptr;
  CountingListener* crashes = nullptr;

  void SetUp() override {
    registerEventsTypes(engine::TypeRegistry::global());
    engine::GameObject& ground = scene.createObject("Ground");
    ground.setTag("Ground");
    ground.transform().setPosition({0.0f, -0.5f, 0.0f});
    ground.addComponent<engine::BoxCollider>().setSize({400.0f, 1.0f, 400.0f});
    {
      engine::Scene::ConstructionBatch batch(scene);
      auto& listener = scene.createObject("Crash Listener").addComponent<CountingListener>();
      listener.Event = &assets.crashEvent;
      crashes = &listener;
    }
    root = &buildBike(scene, assets, Vec3(0.0f, bike_layout::kWheelRadius + 0.1f, 0.0f), engine::Quat(1, 0, 0, 0));
    bike = root->getComponent<BicycleController>();
  }
  void TearDown() override { EXPECT_EQ(log.count(engine::LogLevel::Error), 0); }

  void run(float seconds, float accelerate, Vec2 stick = Vec2(0.0f)) {
    input.setControl("<Gamepad>/buttonEast", accelerate);
    input.setControl("<Gamepad>/leftStick", stick);
    for (int i = 0; i < static_cast<int>(seconds / engine::kFixedStepSeconds + 0.5f); ++i) {
      loop.runFrame(engine::kFixedStepSeconds);
      if (std::getenv("BK_BIKE_TRACE")) {
        const Vec3 p = root->transform().position();
        const Vec3 e = root->transform().eulerAngles();
        std::printf("t %.2f pos %.2f %.2f %.2f  euler %.1f %.1f %.1f  speed %.2f crank %.0f\n", scene.clock().time(), p.x, p.y,
                    p.z, e.x, e.y, e.z, assets.speed.Value(), bike->crankSpeed);
      }
    }
  }
  float roll() const { return engine::reduceAngle(root->transform().eulerAngles().z); }
  float pitch() const { return engine::reduceAngle(root->transform().eulerAngles().x); }
  float yaw() const { return engine::reduceAngle(root->transform().eulerAngles().y); }
};

TEST_F(RideTest, WaitsBrakedThenRidesTurnsAndLeansWithoutFallingOver) {
  run(1.0f, 1.0f);
  EXPECT_LT(assets.speed.Value(), 0.5f) << "a new bike holds still until the ride starts";
  IOnGround* rear = bike->RearWheelGroundTest();
  ASSERT_NE(rear, nullptr);
  EXPECT_TRUE(rear->IsOnGround());

  bike->AllowInputActions(true);
  bike->ForceBrake(false);
  run(5.0f, 1.0f);
  EXPECT_GT(assets.speed.Value(), 6.0f);
  EXPECT_NEAR(yaw(), 0.0f, 3.0f) << "rides straight";
  EXPECT_NEAR(pitch(), 0.0f, 5.0f);
  EXPECT_NEAR(roll(), 0.0f, 3.0f);
  EXPECT_GT(bike->crankSpeed + bike->crankLastQuat, 0.0f);
  EXPECT_EQ(root->getComponent<BikeSfx>()->currentAudioType, BikeSfx::BikeAudioType::Pedals);

  run(2.0f, 1.0f, {1.0f, 0.0f});
  EXPECT_GT(yaw(), 20.0f) << "turns right";
  EXPECT_LT(roll(), -5.0f) << "leaning into the turn";
  run(3.0f, 0.0f);
  EXPECT_NEAR(roll(), 0.0f, 3.0f) << "straightens up when the stick is released";
  EXPECT_NEAR(pitch(), 0.0f, 5.0f);
  EXPECT_TRUE(rear->IsOnGround());
  EXPECT_EQ(crashes->raised, 0) << "riding on the wheels never touches the crash sensor";
}

TEST_F(RideTest, RidingIntoAWallIsACrash) {
  engine::GameObject& wall = scene.createObject("Wall");
  wall.setTag("Ground");
  wall.transform().setPosition({0.0f, 1.0f, 12.0f});
  wall.addComponent<engine::BoxCollider>().setSize({10.0f, 2.0f, 0.5f});
  bike->AllowInputActions(true);
  bike->ForceBrake(false);
  run(6.0f, 1.0f);
  EXPECT_GE(crashes->raised, 1);
}

}  // namespace
