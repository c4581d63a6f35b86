// The force helpers' values, and the steering component that feeds the vehicle core.
#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/physics_helper.h"
#include "vehicle/steer_car.h"

using engine::ForceMode;
using engine::Vec3;

namespace {
// Force and acceleration act over one fixed step, so their expected values carry this factor.
constexpr float kDt = engine::kFixedStepSeconds;

void expectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}
}  // namespace

// The body stands away from the origin so that a torque measured from the world origin instead of
// the centre of mass would fail. The unit moments keep the inertia out of the table's numbers; the
// checks after the table bring it in.
TEST(PhysicsHelper, ForceToTorqueTable) {
  engine::Scene scene;
  engine::GameObject& o = scene.createObject("Body");
  o.transform().setPosition({3.0f, 1.0f, -2.0f});
  auto& rb = o.addComponent<engine::Rigidbody>();
  rb.setInertiaTensor({1.0f, 1.0f, 1.0f});
  const Vec3 centre = rb.worldCenterOfMass();
  const Vec3 ahead = centre + Vec3(0.0f, 0.0f, 1.0f);
  const Vec3 unitX(1.0f, 0.0f, 0.0f);
  const Vec3 cross = glm::cross(Vec3(0.0f, 0.0f, 1.0f), unitX);  // (0, 1, 0)

  // One row: the mode, the world point where a unit push along x acts, and the torque it should
  // give.
  struct Case {
    ForceMode mode;
    Vec3 at;
    Vec3 expected;
  };
  // A push at the centre has no lever arm and gives zero in all four modes. One unit ahead, the
  // arm z crossed with the push x gives +y, scaled by 2.5. Impulse and velocity change take that
  // whole, while force and acceleration are multiplied by the step length.
  const Case cases[] = {
      {ForceMode::Force, centre, Vec3(0.0f)},
      {ForceMode::Acceleration, centre, Vec3(0.0f)},
      {ForceMode::Impulse, centre, Vec3(0.0f)},
      {ForceMode::VelocityChange, centre, Vec3(0.0f)},
      {ForceMode::Impulse, ahead, 2.5f * cross},
      {ForceMode::Force, ahead, 2.5f * cross * kDt},
      {ForceMode::Acceleration, ahead, 2.5f * cross * kDt},
      {ForceMode::VelocityChange, ahead, 2.5f * cross},
  };
  for (const Case& c : cases) {
    // Adds the mode's number to a failure message, since the rows share one assertion.
    SCOPED_TRACE(static_cast<int>(c.mode));
    expectNear(PhysicsHelper::ForceToTorque(rb, unitX, c.at, c.mode), c.expected);
  }

  // Impulse and force divide by the moments in the body's frame; acceleration does not.
  rb.setInertiaTensor({1.0f, 4.0f, 1.0f});
  // The torque is about y, where the moment is now 4, so the impulse result drops from 2.5 to
  // 0.625.
  expectNear(PhysicsHelper::ForceToTorque(rb, unitX, ahead, ForceMode::Impulse), 2.5f * cross / 4.0f);
  expectNear(PhysicsHelper::ForceToTorque(rb, unitX, ahead, ForceMode::Acceleration), 2.5f * cross * kDt);
}

// Three different moments are used so that mixing up the axes would show.
TEST(PhysicsHelper, VelocitiesFromForcesAndPoints) {
  engine::Scene scene;
  auto& rb = scene.createObject("Body").addComponent<engine::Rigidbody>();
  rb.setInertiaTensor({2.0f, 4.0f, 8.0f});
  expectNear(PhysicsHelper::GetLinearVelocity({10.0f, 0.0f, -4.0f}, 2.0f), {5.0f, 0.0f, -2.0f});
  // Each torque component equals its own moment, so each quotient is 1 and only the step length
  // remains.
  expectNear(PhysicsHelper::GetAngularVelocity(rb, {2.0f, 4.0f, 8.0f}), Vec3(kDt));
  const Vec3 v(1.0f, 2.0f, 3.0f);
  // Without spin the point does not matter, and the linear velocity comes back unchanged.
  expectNear(PhysicsHelper::VelocityAtPoint(v, Vec3(0.0f), Vec3(0.0f), {5.0f, 5.0f, 5.0f}, ForceMode::Force), v);
  // The arm from the centre to the point is (0, 0, 1); a spin of 1 about y crossed with it gives 1
  // along x.
  expectNear(PhysicsHelper::VelocityAtPoint(Vec3(0.0f), {0.0f, 1.0f, 0.0f}, Vec3(1.0f, 0.0f, 0.0f), {1.0f, 0.0f, 1.0f},
                                            ForceMode::Impulse),
             {1.0f, 0.0f, 0.0f});
}

// The visual is a child of the wheel and is handed over as its render target, so the test can
// follow one input from the steering component to the wheel and on to what is drawn.
TEST(SteerCar, SteersTheAngleAndTheFrontWheel) {
  engine::Scene scene;
  engine::GameObject& car = scene.createObject("Car");
  engine::GameObject& wheelObject = scene.createObject("Wheel", &car.transform());
  engine::GameObject& visual = scene.createObject("Visual", &wheelObject.transform());
  auto& wheel = wheelObject.addComponent<WheelCast>();
  wheel.renderTarget = engine::Ref<engine::Transform>(visual.transform());
  auto& steer = car.addComponent<SteerCar>();
  steer.frontWheel = engine::Ref<WheelCast>(wheel);

  // Full left is -1 x 30 degrees. The visual reads the same angle as 330 because its Euler angles
  // come back as 0 to 360, and the returned vector carries the steer angle in x.
  const Vec3 returned = steer.GetSteeringForces(-1.0f);
  EXPECT_FLOAT_EQ(steer.SteerAngle, -30.0f);
  EXPECT_FLOAT_EQ(wheel.SteerAngle(), -30.0f);
  EXPECT_NEAR(visual.transform().localEulerAngles().y, 330.0f, 1e-3f);
  expectNear(returned, {-30.0f, 0.0f, 0.0f});

  // Steering keeps no memory of the earlier input: 0 brings the angle and the visual straight
  // back.
  steer.GetSteeringForces(0.0f);
  EXPECT_FLOAT_EQ(steer.SteerAngle, 0.0f);
  EXPECT_NEAR(visual.transform().localEulerAngles().y, 0.0f, 1e-3f);

  // The same angle again leaves the visual alone, even when something else turned it.
  visual.transform().setLocalEulerAngles({10.0f, 0.0f, 0.0f});
  wheel.SteerAngle(0.0f);
  EXPECT_NEAR(visual.transform().localEulerAngles().x, 10.0f, 1e-3f);

  // Without its wheel the steering fails loudly rather than silently.
  steer.frontWheel = nullptr;
  EXPECT_THROW(steer.GetSteeringForces(1.0f), engine::MissingReferenceError);
}
