// The posing of the visible parts: wheel spin, steering pose, crank drive, pedals and gears.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/angles.h"
#include "tests/bicycle/bike_rig.h"

using engine::Vec3;

namespace {

class PosingTest : public BikeRig {
 protected:
  void SetUp() override {
    BikeRig::SetUp();
    scene.runFixedStep();  // awake and start have run: the initial rotations are captured
  }
  // Sets the rear wheel so that its world Euler x angle reads `degrees`.
  void rearWheelPitch(float degrees) {
    bike->cycleGeometry.RWheel->setRotation(engine::fromEuler(degrees, 0.0f, 0.0f));
  }
};

TEST_F(PosingTest, CrankWindsBackToRestWhenItIsNotDriven) {
  rearTest->onGround = false;
  bike->crankSpeed = 100.0f;
  for (int i = 0; i < 15; ++i) bike->CrankDrive(1.0f);
  EXPECT_EQ(bike->crankSpeed, 10.0f);
  bike->CrankDrive(1.0f);
  EXPECT_EQ(bike->crankSpeed, 10.0f) << "at rest";

  for (float start : {359.5f, 250.0f, 16.9f, 11.0f, 10.99f, 7.0f, 4.0f}) {
    bike->crankSpeed = start;
    for (int i = 0; i < 80; ++i) bike->CrankDrive(1.0f);
    if (start < 11.0f) {
      EXPECT_EQ(bike->crankSpeed, start) << "already at rest";
    } else {
      EXPECT_GE(bike->crankSpeed, 5.0f) << "from " << start;
      EXPECT_LT(bike->crankSpeed, 11.0f) << "from " << start;
    }
  }

  // Braking without pedalling (drive sign -1) winds back even with the rear wheel down.
  rearTest->onGround = true;
  bike->crankSpeed = 40.0f;
  bike->CrankDrive(-1.0f);
  EXPECT_EQ(bike->crankSpeed, 34.0f);
}

TEST_F(PosingTest, CrankAdvancesByTheRootOfTheRearWheelsTurn) {
  struct Case {
    float gain;
    float change;   // of the rear wheel's Euler x angle between two steps (degrees)
    float advance;  // of the crank (degrees)
  };
  const Case cases[] = {{1.0f, 4.0f, 2.0f}, {4.0f, 4.0f, 4.0f}, {1.0f, -9.0f, 3.0f}, {1.0f, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    bike->pedalAdjustments.pedalingSpeed = c.gain;
    rearWheelPitch(20.0f);
    bike->crankSpeed = 50.0f;
    bike->CrankDrive(1.0f);  // remembers 20
    rearWheelPitch(20.0f + c.change);
    const float before = bike->crankSpeed;
    bike->CrankDrive(1.0f);
    EXPECT_NEAR(bike->crankSpeed - before, c.advance, 1e-3f) << "gain " << c.gain << ", change " << c.change;
  }
  // The angle wraps into [0, 360).
  bike->pedalAdjustments.pedalingSpeed = 1.0f;
  rearWheelPitch(10.0f);
  bike->CrankDrive(1.0f);
  bike->crankSpeed = 359.0f;
  rearWheelPitch(19.0f);
  bike->CrankDrive(1.0f);
  EXPECT_NEAR(bike->crankSpeed, 2.0f, 1e-3f);
}

TEST_F(PosingTest, PedalsSitHalfATurnApartOnTheCrankCircle) {
  rearTest->onGround = false;
  const PedalAdjustments& p = bike->pedalAdjustments;
  for (float crank : {0.0f, 10.0f, 73.0f, 190.0f}) {
    bike->crankSpeed = crank;
    bike->CrankDrive(1.0f);
    const float c = bike->crankSpeed;
    const Vec3 right = bike->cycleGeometry.rPedal->localPosition() - p.rPedalOffset;
    const Vec3 left = bike->cycleGeometry.lPedal->localPosition() - p.lPedalOffset;
    EXPECT_NEAR(glm::length(right - -left), 0.0f, 1e-5f) << "crank " << c;
    EXPECT_NEAR(glm::length(right), p.crankRadius, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(bike->cycleGeometry.crank->localRotation(), engine::fromEuler(c, 0, 0))), 1.0f,
                1e-6f);
  }
  bike->crankSpeed = 0.0f;
  bike->CrankDrive(1.0f);
  const Vec3 top = bike->cycleGeometry.rPedal->localPosition() - p.rPedalOffset;
  EXPECT_NEAR(top.y, p.crankRadius, 1e-6f);
  EXPECT_NEAR(top.z, 0.0f, 1e-6f);
  // The gears copy the crank and the rear physics wheel.
  bike->rPhysicsWheel->setRotation(engine::fromEuler(0.0f, 15.0f, 5.0f));
  bike->crankSpeed = 33.0f;
  bike->CrankDrive(1.0f);
  EXPECT_NEAR(glm::dot(bike->cycleGeometry.fGear->rotation(), bike->cycleGeometry.crank->rotation()), 1.0f, 1e-5f);
  EXPECT_NEAR(std::abs(glm::dot(bike->cycleGeometry.rGear->rotation(), bike->rPhysicsWheel->rotation())), 1.0f, 1e-5f);
}

TEST_F(PosingTest, SteeringPoseTurnsThePartsAndReturnsExactlyToTheInitialRotations) {
  CycleGeometry& g = bike->cycleGeometry;
  // As the rig sets them before the controller starts.
  const engine::Quat handles = engine::fromEuler(10.0f, 5.0f, 0.0f);
  const engine::Quat fork = engine::fromEuler(-15.0f, 0.0f, 2.0f);
  bike->customSteerAxis = 0.5f;
  bike->SteeringPose();
  // 0.5 × 20 degrees of yaw about the bike's axes, on top of the initial rotation.
  EXPECT_NEAR(std::abs(glm::dot(g.handles->localRotation(), engine::fromEuler(0, 10, 0) * handles)), 1.0f, 1e-6f);
  EXPECT_NEAR(std::abs(glm::dot(g.lowerFork->localRotation(), engine::fromEuler(0, 10, -3) * fork)), 1.0f, 1e-6f);
  // The front wheel pivot's world yaw is the steering alone; its child wears the rear wheel's pose.
  EXPECT_NEAR(g.fWheelVisual->eulerAngles().y, 10.0f, 1e-3f);
  EXPECT_NEAR(std::abs(glm::dot(g.fWheelVisual->child(0).localRotation(), g.RWheel->rotation())), 1.0f, 1e-6f);

  bike->customSteerAxis = 0.0f;
  bike->SteeringPose();
  EXPECT_EQ(g.handles->localRotation(), handles);
  EXPECT_EQ(g.lowerFork->localRotation(), fork);
}

TEST_F(PosingTest, WheelsSpinByForwardSpeedWhateverTheHeadingAndTheRearStopsWhileBraking) {
  struct Case {
    float yaw;
    Vec3 velocity;
  };
  // 10 m/s forward: -57.3 degrees per step about each wheel's own x axis.
  const Case cases[] = {
      {0.0f, {0, 0, 10}}, {90.0f, {10, 0, 0}}, {180.0f, {0, 0, -10}}, {-45.0f, {-7.0710678f, 0, 7.0710678f}}};
  for (const Case& c : cases) {
    root->transform().setRotation(engine::fromEuler(0.0f, c.yaw, 0.0f));
    body->setVelocity(c.velocity);
    bike->fRenderWheel->setLocalRotation(engine::Quat(1, 0, 0, 0));
    bike->rRenderWheel->setLocalRotation(engine::Quat(1, 0, 0, 0));
    bike->WheelSpin(false);
    const engine::Quat expected = engine::angleAxis(-57.29578f, engine::kRight);
    EXPECT_NEAR(std::abs(glm::dot(bike->fRenderWheel->localRotation(), expected)), 1.0f, 1e-6f) << "heading " << c.yaw;
    EXPECT_NEAR(std::abs(glm::dot(bike->rRenderWheel->localRotation(), expected)), 1.0f, 1e-6f) << "heading " << c.yaw;
  }
  bike->rRenderWheel->setLocalRotation(engine::Quat(1, 0, 0, 0));
  bike->WheelSpin(true);
  EXPECT_EQ(bike->rRenderWheel->localRotation(), engine::Quat(1, 0, 0, 0));
}

}  // namespace
