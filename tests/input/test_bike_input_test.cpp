// The bike test driver writes throttle and steering from the Bike actions into its vehicle.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/input_system.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/basic_vehicle.h"
#include "vehicle/test_bike_input.h"

using engine::Vec2;

namespace {

// The member order matters: the scene must exist before the input initializer runs on it, and the
// log is built first and destroyed last, so it outlives the scene.
class TestBikeInputTest : public ::testing::Test {
 public:
  engine::LogCapture log;
  engine::Scene scene;
  engine::InputSystem& input = engine::InputSystem::ensure(scene);
  BasicVehicle* vehicle = nullptr;
  TestBikeInput* driver = nullptr;

  void SetUp() override {
    engine::PhysicsWorld::ensure(scene);
    // The batch lives until SetUp returns, so it spans both the creation of the components and the
    // link from driver to vehicle.
    engine::Scene::ConstructionBatch batch(scene);
    engine::GameObject& bike = scene.createObject("Bike");
    bike.addComponent<engine::BoxCollider>();
    bike.addComponent<engine::Rigidbody>().setUseGravity(false);
    driver = &bike.addComponent<TestBikeInput>();  // before the vehicle: its inputs reach the same step
    vehicle = &bike.addComponent<BasicVehicle>();
    driver->basicVehicle = vehicle;
  }
};

TEST_F(TestBikeInputTest, WritesSteeringAndFullThrottleOnly) {
  struct Case {
    const char* what;
    float shift;
    float eastButton;
    Vec2 stick;
    float a, d;
    float horizontal;
    float vertical;
  };
  // Throttle is all or nothing: a button at 0.5 gives 0 and one at 1 gives 1, while the stick's x
  // passes through unchanged, as -0.4 does.
  const Case cases[] = {
      {"nothing held", 0, 0, {0, 0}, 0, 0, 0, 0},
      {"Shift and D", 1, 0, {0, 0}, 0, 1, 1, 1},
      {"half-pressed east button, stick left", 0, 0.5f, {-0.4f, 0}, 0, 0, -0.4f, 0},
      {"east button, stick up and right: y is ignored", 0, 1, {0.3f, 0.9f}, 0, 0, 0.3f, 1},
      {"A", 0, 0, {0, 0}, 1, 0, -1, 0},
  };
  // Both brakes start on, so a driver that cleared them in any of the steps below would be caught
  // by the checks at the end.
  vehicle->softBrake = true;
  vehicle->hardBrake = true;
  // Each row sets all five controls, since a value left over from the row before would still be
  // held.
  for (const Case& c : cases) {
    input.keyboard().setValue("leftShift", c.shift);
    input.keyboard().setValue("a", c.a);
    input.keyboard().setValue("d", c.d);
    input.setControl("<Gamepad>/buttonEast", c.eastButton);
    input.setControl("<Gamepad>/leftStick", c.stick);
    scene.runFixedStep();
    EXPECT_FLOAT_EQ(vehicle->horizontalInput, c.horizontal) << c.what;
    EXPECT_EQ(vehicle->verticalInput, c.vertical) << c.what;
  }
  // Braking is not this driver's business.
  input.keyboard().setValue("ctrl", 1);
  // The last row's A key is still down here; only ctrl is new.
  scene.runFixedStep();
  EXPECT_TRUE(vehicle->softBrake);
  EXPECT_TRUE(vehicle->hardBrake);
  EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
}

TEST_F(TestBikeInputTest, ADisabledDriverLeavesItsActionsDisabled) {
  input.keyboard().setValue("shift", 1);
  scene.runFixedStep();
  EXPECT_EQ(vehicle->verticalInput, 1.0f);
  driver->setEnabled(false);
  // The component's enabled state has to reach the action asset too.
  EXPECT_FALSE(driver->playerInputActions->asset().enabled());
  // Cleared by hand, so that a value still at 0 after the step shows that the disabled driver
  // wrote nothing.
  vehicle->verticalInput = 0.0f;
  scene.runFixedStep();
  EXPECT_EQ(vehicle->verticalInput, 0.0f);
  driver->setEnabled(true);
  scene.runFixedStep();
  EXPECT_EQ(vehicle->verticalInput, 1.0f);  // Shift was held all along
}

TEST_F(TestBikeInputTest, AMissingVehicleIsLoggedAndTheGameRunsOn) {
  driver->basicVehicle = nullptr;
  // One step gives exactly one error, and returning from the step at all shows that the missing
  // vehicle did not stop the game.
  scene.runFixedStep();
  EXPECT_EQ(log.count(engine::LogLevel::Error, "MissingReferenceError"), 1);
}

}  // namespace
