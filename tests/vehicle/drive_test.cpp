// A box on four raycast wheels, headless: it settles on its springs, drives, turns and brakes.
#include <gtest/gtest.h>

#include "fixtures/box_car.h"
#include "platform/core/clock.h"
#include "platform/core/scene.h"
#include "platform/math/angles.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "vehicle/basic_vehicle.h"

using engine::Vec3;

namespace {

// Each spring pushes with this force at full compression, so a quarter of the 9810 N weight
// compresses it by about 6 percent.
constexpr float kStiffness = 40000.0f;

class DriveFixture : public ::testing::Test {
 protected:
  engine::Scene scene;
  engine::PhysicsWorld& world = engine::PhysicsWorld::ensure(scene);
  BasicVehicle* vehicle = nullptr;
  engine::Rigidbody* body = nullptr;

  // Ground and car are built anew for each test, and the vehicle and body pointers are null until
  // this has run.
  void SetUp() override {
    fixtures::buildFlatGround(scene);
    fixtures::BoxCarSettings settings;
    settings.springStiffness = kStiffness;
    settings.acceleration = 10.0f;
    const fixtures::BoxCar car = fixtures::buildBoxCar(scene, settings);
    vehicle = car.vehicle;
    body = car.body;
  }

  // Adding 0.5 rounds to the nearest step count; plain truncation could lose a step when the
  // division lands just under a whole number. The scene step comes first so that the forces it
  // adds are integrated by the physics step after it. Frame updates run once, at the end.
  void drive(float seconds) {
    const int steps = static_cast<int>(seconds / engine::kFixedStepSeconds + 0.5f);
    for (int i = 0; i < steps; ++i) {
      scene.runFixedStep();
      world.physicsStep(engine::kFixedStepSeconds);
    }
    scene.runFrameStep();
  }
  float height() const { return body->transform().position().y; }
  float speed() const { return glm::length(body->velocity()); }
};

}  // namespace

TEST_F(DriveFixture, SettlesOnItsSprings) {
  drive(3.0f);
  // Equilibrium compression of each spring: m g / (4 k) of the travel.
  const float compression = 1000.0f * 9.81f / (4.0f * kStiffness) * 0.6f;
  // 9810 / 160000 x 0.6 is about 0.037, so the body should rest near 0.813.
  EXPECT_NEAR(height(), 0.25f + 0.6f - compression, 0.02f);
  // A small bob remains (the damper reads the compression one step late).
  EXPECT_LT(speed(), 0.15f);
  EXPECT_LT(glm::length(body->angularVelocity()), 0.15f);
  EXPECT_EQ(vehicle->rearWheelsOnGround, 2);
  EXPECT_NEAR(vehicle->averageGroundNormal.y, 1.0f, 1e-4f);
}

TEST_F(DriveFixture, ThrottleDrivesForwardThenSteeringTurnsRightAndTheSoftBrakeStops) {
  // The first second lets the springs settle, so the drop does not disturb the drive.
  drive(1.0f);
  vehicle->verticalInput = 1.0f;
  drive(2.0f);
  const Vec3 p = body->transform().position();
  EXPECT_GT(body->velocity().z, 10.0f);
  EXPECT_NEAR(p.x, 0.0f, 0.1f);
  EXPECT_NEAR(height(), 0.81f, 0.05f);

  vehicle->horizontalInput = 1.0f;
  drive(1.0f);
  // A right turn: positive yaw, drifting towards +x.
  const float yaw = engine::reduceAngle(body->transform().eulerAngles().y);
  // The two bounds reject a turn that is too weak as well as one to the left.
  EXPECT_GT(yaw, 10.0f);
  EXPECT_LT(yaw, 180.0f);
  EXPECT_GT(body->transform().position().x, p.x + 0.5f);
  // The body stays upright.
  EXPECT_GT(body->transform().up().y, 0.9f);

  vehicle->horizontalInput = 0.0f;
  vehicle->verticalInput = 0.0f;
  // Steering and throttle are released first, so that the brake does not work against the drive.
  vehicle->softBrake = true;
  drive(4.0f);
  EXPECT_LT(speed(), 0.5f);
}

TEST_F(DriveFixture, HardBrakeSlowsFasterThanRolling) {
  drive(1.0f);
  vehicle->verticalInput = 1.0f;
  drive(2.0f);
  vehicle->verticalInput = 0.0f;
  const float start = speed();
  vehicle->hardBrake = true;
  drive(1.0f);
  const float braked = speed();
  // Each step divides the speed by 1 + 1.5 x 0.02 = 1.03. Over 50 steps that is a factor of about
  // 4.4, which leaves some 23 percent of the starting speed; the margin of 1 m/s leaves room for
  // the other forces.
  EXPECT_NEAR(braked, start / std::pow(1.0f + 1.5f * 0.02f, 50.0f), 1.0f);
  EXPECT_FLOAT_EQ(body->drag(), 1.5f);
}
