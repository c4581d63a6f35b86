// The bicycle controller's fixed step: inputs, brakes, top speed, pick-up, sway, lean and roll.
#include <gtest/gtest.h>

#include <cmath>

#include "input/player_input_actions.h"
#include "platform/core/type_registry.h"
#include "platform/math/angles.h"
#include "tests/bicycle/bike_rig.h"
#include "vehicle/axis_smoother.h"
#include "vehicle/bicycle_types.h"
#include "vehicle/wheel_cast.h"
#include "vehicle/wheel_on_ground.h"

using engine::Vec2;
using engine::Vec3;

namespace {

class ControllerTest : public BikeRig {};

TEST_F(ControllerTest, ReadsTheActionsIntoTheVehicleCoreAndTheTopSpeed) {
  struct Case {
    const char* what;
    bool riding;  // AllowInputActions(true) and ForceBrake(false) were called
    float accelerate, brake;
    Vec2 stick;
    float horizontal, vertical;
    bool softBrake;
    bool topSpeedZero;  // braking without pedalling
  };
  const Case cases[] = {
      {"before the ride: full left, braking", false, 1, 0, {0.5f, 0}, -1, 0, false, true},
      {"riding, nothing held", true, 0, 0, {0, 0}, 0, 0, false, false},
      {"half-pressed accelerate and brake count as released", true, 0.5f, 0.5f, {0.3f, 0}, 0.3f, 0, false, false},
      {"accelerate", true, 1, 0, {-0.7f, 0.9f}, -0.7f, 1, false, false},
      {"accelerate and brake together", true, 1, 1, {0, 0}, 0, 1, true, false},
      {"brake alone", true, 0, 1, {0, 0}, 0, 0, true, true},
  };
  step();  // the controller starts: its editor top speed of 12 is captured
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.riding) ride();
    hold(c.accelerate, c.brake, c.stick);
    bike->topSpeed = 6.0f;
    step();
    EXPECT_FLOAT_EQ(vehicle->horizontalInput, c.horizontal);
    EXPECT_EQ(vehicle->verticalInput, c.vertical);
    EXPECT_EQ(vehicle->softBrake, c.softBrake);
    if (c.topSpeedZero) {
      EXPECT_EQ(bike->topSpeed, 0.0f);
    } else {
      // Pedalling pulls towards the editor's 12, coasting towards its quarter, 3: one step each.
      const float target = c.vertical == 1 ? 12.0f : 3.0f;
      EXPECT_FLOAT_EQ(bike->topSpeed, 6.0f + (target - 6.0f) * engine::kFixedStepSeconds);
    }
  }
}

TEST_F(ControllerTest, ForcedBrakeSteersFullLeftEvenWhileTheActionsAreEnabled) {
  bike->AllowInputActions(true);
  hold(1, 0, {0.8f, 0});
  step();
  EXPECT_EQ(vehicle->horizontalInput, -1.0f);
  EXPECT_LT(bike->customSteerAxis, 0.0f);
  EXPECT_FALSE(vehicle->hardBrake) << "the hard brake waits for ForceBrake";
  EXPECT_TRUE(bike->forceBrakeEngaged());
}

TEST_F(ControllerTest, SwaySteersWhilePedallingButNotWhileBrakingAlone) {
  ride();
  body->setVelocity({0, 0, 8});
  bike->crankSpeed = 0.0f;     // sin(90°) = 1: the sway is at its peak
  rearTest->onGround = false;  // keep the crank still
  hold(1, 1);
  step();
  EXPECT_NE(bike->cycleOscillation, 0.0f);
  const float scale = std::clamp(bike->topSpeed / 8.0f, 1.0f, 1.5f);
  EXPECT_FLOAT_EQ(bike->oscillationSteerEffectDegrees(), bike->cycleOscillation * 0.5f * scale);

  hold(0, 1);
  bike->crankSpeed = 0.0f;
  step();
  EXPECT_EQ(bike->topSpeed, 0.0f);
  // topSpeed 0 clamps the sway scale to 1.
  EXPECT_FLOAT_EQ(bike->cycleOscillation, -bike->pickUpSpeed * 2.0f);
  EXPECT_EQ(bike->oscillationSteerEffectDegrees(), 0.0f);
}

TEST_F(ControllerTest, AtAStandstillSwaySteeringAndLeanAreZero) {
  ride();
  hold(1, 0, {1, 0});
  bike->customLeanAxis = 0.8f;
  step(3);
  EXPECT_EQ(bike->cycleOscillation, 0.0f);
  EXPECT_EQ(bike->oscillationSteerEffectDegrees(), 0.0f);
  EXPECT_EQ(bike->turnLeanAmount, 0.0f);
  EXPECT_NEAR(roll(), 0.0f, 1e-4f);
}

TEST_F(ControllerTest, PickUpClimbsInNineHundredthsOfASecondPerTenthAndStaysInRange) {
  ride();
  rearTest->onGround = false;
  body->setVelocity({0, 0, 8});
  hold(1, 0);
  step();
  EXPECT_FLOAT_EQ(bike->pickUpSpeed, 0.1f) << "clamped up from 0 on the first step";
  // 0.1 to 1 at 2 per second: 0.45 s, i.e. 22.5 steps of 0.02 s.
  step(22);
  EXPECT_LT(bike->pickUpSpeed, 1.0f);
  step();
  EXPECT_EQ(bike->pickUpSpeed, 1.0f);
  step(5);
  EXPECT_EQ(bike->pickUpSpeed, 1.0f);

  body->setVelocity({0, 0, 4});  // too slow to pick up, although pedalling
  step();
  EXPECT_FLOAT_EQ(bike->pickUpSpeed, 0.96f);
  step(30);
  EXPECT_FLOAT_EQ(bike->pickUpSpeed, 0.1f);
}

TEST_F(ControllerTest, LeansIntoTheTurnAndSetsTheRollFromLeanAndSway) {
  ride();
  rearTest->onGround = false;
  body->setVelocity({0, 0, 5});
  root->transform().setRotation(engine::fromEuler(3.0f, 40.0f, 0.0f));
  hold(0, 0, {1, 0});
  step(10);
  EXPECT_GT(bike->customLeanAxis, 0.0f);
  // Turning right leans right, which is a negative roll; half the lean angle at 5 m/s.
  EXPECT_FLOAT_EQ(bike->turnLeanAmount, -30.0f * bike->customLeanAxis * 0.5f);
  EXPECT_NEAR(roll(), bike->turnLeanAmount + bike->cycleOscillation, 1e-3f);
  const Vec3 euler = root->transform().eulerAngles();
  EXPECT_NEAR(euler.x, 3.0f, 1e-3f);
  EXPECT_NEAR(euler.y, 40.0f, 1e-3f);
}

TEST_F(ControllerTest, GroundConformityAddsTheRollTheBikeAlreadyHas) {
  ride();
  // At a standstill lean and sway are 0, so the roll is the conformity term alone.
  root->transform().setRotation(engine::fromEuler(0.0f, 0.0f, 12.0f));
  step();
  EXPECT_NEAR(roll(), 0.0f, 1e-4f) << "off: no roll of its own";

  root->transform().setRotation(engine::fromEuler(0.0f, 0.0f, 12.0f));
  bike->groundConformity = true;
  step(3);
  EXPECT_NEAR(roll(), 12.0f, 1e-3f) << "on: the bike keeps its roll";

  bike->groundConformity = false;
  root->transform().setRotation(engine::fromEuler(0.0f, 0.0f, -20.0f));
  step();
  EXPECT_NEAR(roll(), 12.0f, 1e-3f) << "off again: the last stored roll stays";

  // On and moving, the lean adds up step after step.
  bike->groundConformity = true;
  body->setVelocity({0, 0, 10});
  bike->customLeanAxis = 0.5f;
  hold(0, 0, {1, 0});
  rearTest->onGround = false;
  bike->oscillationAmount = 0.0f;
  step();
  const float first = roll();
  step();
  EXPECT_NEAR(roll() - first, bike->turnLeanAmount, 1e-2f);
}

TEST_F(ControllerTest, SmootherRampsAndReturnsToZeroWithoutOvershoot) {
  struct Case {
    Vec2 raw;
    float axis;
    float sensitivity, gravity, seconds;
    float expected;
  };
  const Case cases[] = {
      {{1, 0}, 0.0f, 10, 5, 0.02f, 0.2f},  // pressed: ramps by x × sensitivity × t
      {{-0.5f, 0}, 0.0f, 10, 5, 0.02f, -0.1f}, {{1, 0}, 0.95f, 10, 5, 0.02f, 1.0f},  // clamped at full
      {{0, 0.9f}, 0.5f, 10, 5, 0.02f, 0.4f},  // released (y is ignored): back by gravity × t
      {{0, 0}, -0.5f, 10, 5, 0.02f, -0.4f},    {{0, 0}, 0.05f, 10, 5, 0.02f, 0.0f},  // never past 0
      {{0, 0}, -0.05f, 10, 5, 0.02f, 0.0f},    {{0, 0}, 0.0f, 10, 5, 0.02f, 0.0f},   // 0 stays 0
  };
  for (const Case& c : cases) {
    float axis = c.axis;
    const float returned = smoothRawAxis(c.raw, axis, c.sensitivity, c.gravity, c.seconds);
    EXPECT_FLOAT_EQ(axis, c.expected) << "from " << c.axis << " with x " << c.raw.x;
    EXPECT_EQ(returned, axis);
  }
}

TEST_F(ControllerTest, SmootherRunsOnTheUnscaledFrameDuration) {
  ride();
  scene.clock().setTimeScale(0.25f);
  scene.clock().beginFrame(0.01f);
  hold(0, 0, {1, 0});
  step();
  // 10 × 0.01 s of real time: neither the fixed step (0.2) nor the scaled time (0.025).
  EXPECT_FLOAT_EQ(bike->customSteerAxis, 0.1f);
  EXPECT_FLOAT_EQ(bike->customLeanAxis, 0.01f);
}

TEST_F(ControllerTest, WritesFrictionVelocitySpeedAndTheFrontWheelYaw) {
  ride();
  rearTest->onGround = false;
  root->transform().setRotation(engine::fromEuler(0.0f, 30.0f, 0.0f));
  hold(0, 0, {1, 0});
  step();  // at a standstill the roll stays 0, so the wheel's world pose is not tilted afterwards
  // The front physics wheel: a pure yaw of heading + steering (+ last step's sway steering, 0 here).
  const Vec3 wheel = bike->fPhysicsWheel->eulerAngles();
  EXPECT_NEAR(wheel.y, 30.0f + bike->customSteerAxis * 20.0f, 1e-3f);
  EXPECT_NEAR(engine::reduceAngle(wheel.x), 0.0f, 1e-3f);
  EXPECT_NEAR(engine::reduceAngle(wheel.z), 0.0f, 1e-3f);

  body->setVelocity({3, 0, 4});
  step();
  EXPECT_EQ(frontTyre.staticFriction, 1.1f);
  EXPECT_EQ(frontTyre.dynamicFriction, 0.9f);
  EXPECT_EQ(rearTyre.staticFriction, 1.2f);
  EXPECT_EQ(rearTyre.dynamicFriction, 1.0f);
  EXPECT_FLOAT_EQ(speed.Value(), 5.0f);
  EXPECT_EQ(bike->storedVelocity, Vec3(3, 0, 4));
  EXPECT_EQ(body->centerOfMass(), bike->COM);
}

TEST_F(ControllerTest, SkidSmokeAtOnceThenTwiceASecond) {
  struct Case {
    const char* what;
    float skid;
    bool softBrake;
    int rearWheels;
    float turnLean;
    int smokeYaw;  // 0: no smoke
  };
  const Case cases[] = {
      {"sliding one way", 3.5f, false, 0, 0, 90},
      {"sliding the other way", -3.5f, false, 0, 0, -90},
      {"small slip", 2.9f, false, 1, -5, 0},
      {"braking a grounded rear wheel, leaning right", 0, true, 1, -5, 90},
      {"braking a grounded rear wheel, upright", 0, true, 1, 0, -90},
      {"braking in the air", 0, true, 0, -5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bike->setEnabled(false);
    smoke->stop();
    smoke->transform().setRotation(engine::Quat(1, 0, 0, 0));
    vehicle->skid = c.skid;
    vehicle->softBrake = c.softBrake;
    vehicle->rearWheelsOnGround = c.rearWheels;
    bike->turnLeanAmount = c.turnLean;
    scene.clock().beginFrame(0.2f);  // past the smoke's own burst interval
    bike->setEnabled(true);          // each enable starts the routine, which checks at once
    if (c.smokeYaw == 0) {
      EXPECT_EQ(smoke->aliveCount(), 0);
      continue;
    }
    EXPECT_GT(smoke->aliveCount(), 0);
    const Vec3 e = smoke->transform().eulerAngles();
    EXPECT_NEAR(engine::reduceAngle(e.x), -30.0f, 1e-3f);
    EXPECT_NEAR(engine::reduceAngle(e.y), static_cast<float>(c.smokeYaw), 1e-3f);
  }

  // Then every half second of game time.
  vehicle->skid = 0.0f;
  vehicle->softBrake = false;
  bike->setEnabled(false);
  bike->setEnabled(true);
  smoke->stop();
  vehicle->skid = 5.0f;
  for (int frame = 0; frame < 4; ++frame) {
    scene.clock().beginFrame(0.1f);
    scene.runScheduled();
  }
  EXPECT_EQ(smoke->aliveCount(), 0) << "0.4 s: not yet";
  scene.clock().beginFrame(0.15f);
  scene.runScheduled();
  EXPECT_GT(smoke->aliveCount(), 0) << "0.55 s";
}

TEST_F(ControllerTest, ByNameOperationsStartAndEndTheRide) {
  engine::TypeRegistry registry;
  registerBicycleTypes(registry);
  hold(1, 0, {0.4f, 0});
  step();
  EXPECT_EQ(vehicle->verticalInput, 0.0f) << "the action set starts disabled";

  registry.call(*bike, "AllowInputActions", true);
  registry.call(*bike, "ForceBrake", false);
  EXPECT_TRUE(bike->inputActions().asset().enabled());
  EXPECT_FALSE(bike->forceBrakeEngaged());
  step();
  EXPECT_EQ(vehicle->verticalInput, 1.0f);
  EXPECT_FLOAT_EQ(vehicle->horizontalInput, 0.4f);

  // The finish: no more input, full left, hard brake.
  registry.call(*bike, "AllowInputActions", false);
  registry.call(*bike, "ForceBrake", true);
  EXPECT_TRUE(vehicle->hardBrake);
  step();
  EXPECT_EQ(vehicle->horizontalInput, -1.0f);
  EXPECT_EQ(bike->topSpeed, 0.0f);

  // Disabling the controller disables its actions too.
  bike->AllowInputActions(true);
  bike->setEnabled(false);
  EXPECT_FALSE(bike->inputActions().asset().enabled());

  registry.call(*bike, "DestroyMe");
  EXPECT_FALSE(root->isAlive());
  EXPECT_FALSE(rearTest->isAlive()) << "the whole bike goes";
}

TEST_F(ControllerTest, EveryGroundTestRegistersWhenItStartsAndTheLastToStartIsAsked) {
  step();
  EXPECT_EQ(bike->RearWheelGroundTest(), rearTest);
  auto& rear = part("Rear Wheel Cast").gameObject().addComponent<WheelCast>();
  rear.IsRearWheel = true;
  step();
  EXPECT_EQ(bike->RearWheelGroundTest(), &rear);
  auto& front = part("Front Wheel Cast").gameObject().addComponent<WheelCast>();
  step();
  EXPECT_EQ(bike->RearWheelGroundTest(), &front) << "the front wheel started last; its flag does not matter";

  WheelOnGround* contact = &part("Rear Contact").gameObject().addComponent<WheelOnGround>();
  step();
  EXPECT_EQ(bike->RearWheelGroundTest(), contact);
  EXPECT_EQ(contact->bicycleController.get(), bike);

  // A destroyed test reads as none, and the step that needs it stops with a missing reference.
  scene.destroy(contact->gameObject());
  EXPECT_EQ(bike->RearWheelGroundTest(), nullptr);
  step();
  EXPECT_EQ(log.count(engine::LogLevel::Error, "MissingReferenceError"), 1);
  log.clear();
}

}  // namespace
