// The vehicle core's step with wheel contacts written by hand (the wheels themselves switched off).
#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/math/angles.h"
#include "platform/physics/physics_world.h"
#include "vehicle/basic_vehicle.h"

using engine::Vec3;

namespace {

// The members are initialised from top to bottom and their initialisers use the ones above: the
// root carries the body, the wheels hang below the root, and makeVehicle needs both wheels and
// steer. Reordering them would read references that are not bound yet.
class VehicleCoreFixture : public ::testing::Test {
 protected:
  engine::Scene scene;
  engine::GameObject& root = scene.createObject("Vehicle");
  engine::Rigidbody& body = makeBody();
  WheelCast& front = makeWheel("Front", 1.2f);
  WheelCast& rear = makeWheel("Rear", -1.2f);
  SteerCar& steer = root.addComponent<SteerCar>();
  BasicVehicle& vehicle = makeVehicle();

  engine::Rigidbody& makeBody() {
    auto& rb = root.addComponent<engine::Rigidbody>();
    rb.setMass(100.0f);
    // Without gravity, and with unit moments of inertia, the expected sums follow from the
    // velocities and inputs a test sets.
    rb.setUseGravity(false);
    rb.setInertiaTensor({1.0f, 1.0f, 1.0f});
    return rb;
  }
  // The wheels sit at z = 1.2 and -1.2, the same distances as the vehicle's default axle offsets.
  WheelCast& makeWheel(const char* name, float z) {
    engine::GameObject& o = scene.createObject(name, &root.transform());
    o.transform().setLocalPosition({0.0f, 0.0f, z});
    auto& w = o.addComponent<WheelCast>();
    w.setEnabled(false);  // contacts are written by the test
    return w;
  }
  BasicVehicle& makeVehicle() {
    steer.frontWheel = engine::Ref<WheelCast>(front);
    auto& v = root.addComponent<BasicVehicle>();
    v.frontWheels = {engine::Ref<WheelCast>(front)};
    v.rearWheels = {engine::Ref<WheelCast>(rear)};
    return v;
  }
  // Writes the three contact fields the vehicle core reads: a level normal and a point half a unit
  // below the wheel. The point is taken from the wheel's position at the call, so moving the root
  // later does not move it.
  static void touch(WheelCast& w, bool onGround) {
    w.OnGround = onGround;
    w.LastHitNormal = {0.0f, 1.0f, 0.0f};
    w.LastHitPoint = w.transform().position() - Vec3(0.0f, 0.5f, 0.0f);
  }
  // Only the scene's fixed step runs, not the physics world's, so the velocity a test sets is
  // still there for the checks that follow.
  void stepCore() { scene.runFixedStep(); }
};

void expectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

// With no contact the ground normal is zero, which makes the sideways axis and so the grip zero
// too. The throttle and the soft brake need a rear wheel on the ground; the hard brake does not,
// since it only sets the drag.
TEST_F(VehicleCoreFixture, AllWheelsInTheAirGiveNothingButTheHardBrakeDrag) {
  body.setVelocity({3.0f, 0.0f, 5.0f});
  vehicle.verticalInput = 1.0f;
  vehicle.softBrake = true;
  vehicle.hardBrake = true;
  stepCore();
  expectNear(vehicle.totalForces, Vec3(0.0f));
  expectNear(vehicle.totalTorque, Vec3(0.0f));
  expectNear(vehicle.averageGroundNormal, Vec3(0.0f));
  EXPECT_EQ(vehicle.rearWheelsOnGround, 0);
  EXPECT_FLOAT_EQ(body.drag(), 1.5f);
  EXPECT_FLOAT_EQ(body.maxAngularVelocity(), 100.0f);
}

// Full steer is 30 degrees, so the front direction is (sin 30, 0, cos 30) = (0.5, 0, 0.866), while
// the rear direction is stored before that turn.
TEST_F(VehicleCoreFixture, FrontOnlyHasNoDriveButSteersTheFrontRollingDirection) {
  touch(front, true);
  vehicle.verticalInput = 1.0f;
  vehicle.horizontalInput = 1.0f;
  stepCore();
  EXPECT_EQ(vehicle.rearWheelsOnGround, 0);
  expectNear(vehicle.totalForces, Vec3(0.0f));
  // A right steer turns +z towards +x.
  expectNear(vehicle.projectedForward, {0.5f, 0.0f, 0.8660254f});
  expectNear(vehicle.rearWheelForward, {0.0f, 0.0f, 1.0f});
  EXPECT_FLOAT_EQ(front.SteerAngle(), 30.0f);
}

// Full throttle gives 100 x 1 along +z. The push passes through the centre of mass, so it adds no
// torque, and it has no sideways part for the grip to oppose.
TEST_F(VehicleCoreFixture, RearOnlyDrivesAndLeavesTheFrontUnsteered) {
  touch(rear, true);
  vehicle.verticalInput = 1.0f;
  vehicle.horizontalInput = 1.0f;
  stepCore();
  EXPECT_EQ(vehicle.rearWheelsOnGround, 1);
  expectNear(vehicle.totalForces, {0.0f, 0.0f, 100.0f});
  expectNear(vehicle.totalTorque, Vec3(0.0f));
  expectNear(vehicle.projectedForward, {0.0f, 0.0f, 1.0f});
}

// Both axles see the same 4 m/s slide because the prediction uses the sums from before either grip
// is added. Each gives -6 x 4 = -24 along x and 0.5 x 4 = 2 along z, so the totals are -48 and 4.
TEST_F(VehicleCoreFixture, GripOpposesASidewaysSlideAndSkidMeasuresIt) {
  touch(front, true);
  touch(rear, true);
  body.setVelocity({4.0f, 0.0f, 0.0f});
  stepCore();
  // Each axle cancels frictionFactor x the slide, and hands half of it back along its rolling axis.
  expectNear(vehicle.totalForces, {-2.0f * 6.0f * 4.0f, 0.0f, 2.0f * 0.5f * 4.0f});
  // The skid is measured in the frame update, from the ground normal and rear direction the fixed
  // step left behind.
  scene.runFrameStep();
  EXPECT_NEAR(vehicle.skid, -4.0f, 1e-4f);

  body.setVelocity({0.0f, 0.0f, 7.0f});
  stepCore();
  scene.runFrameStep();
  EXPECT_NEAR(vehicle.skid, 0.0f, 1e-5f);
}

// At 5 m/s the bike is well above the 0.3 m/s parking threshold, so the ordinary brake acts and
// subtracts the whole rear-axle velocity.
TEST_F(VehicleCoreFixture, SoftBrakeCancelsTheRearAxleVelocity) {
  touch(front, true);
  touch(rear, true);
  body.setVelocity({0.0f, 0.0f, 5.0f});
  vehicle.softBrake = true;
  stepCore();
  expectNear(vehicle.totalForces, {0.0f, 0.0f, -5.0f});
}

TEST_F(VehicleCoreFixture, ReleasingTheHardBrakeRestoresTheDragOnTheNextStep) {
  vehicle.hardBrake = true;
  stepCore();
  EXPECT_FLOAT_EQ(body.drag(), 1.5f);
  vehicle.hardBrake = false;
  stepCore();
  EXPECT_FLOAT_EQ(body.drag(), 0.15f);
}

// Projecting a forward axis that runs along the normal leaves almost nothing, so the drive step
// returns before it replaces the rear direction or adds throttle.
TEST_F(VehicleCoreFixture, PointingIntoTheGroundKeepsTheLastRearRollingDirection) {
  touch(front, true);
  touch(rear, true);
  root.transform().setRotation(engine::angleAxis(-30.0f, {0.0f, 1.0f, 0.0f}));
  stepCore();
  const Vec3 before = vehicle.rearWheelForward;
  // Nose straight down: forward is along the ground normal.
  root.transform().setRotation(engine::angleAxis(90.0f, {1.0f, 0.0f, 0.0f}));
  vehicle.verticalInput = 1.0f;
  stepCore();
  expectNear(vehicle.rearWheelForward, before);
  expectNear(vehicle.totalForces, Vec3(0.0f), 1e-3f);
}

// The shift is added to the defaults: 1.2 + 0.1 = 1.3 in front and -1.2 + 0.1 = -1.1 behind. This
// vehicle has no wheels and no steering component, which the step must accept.
TEST_F(VehicleCoreFixture, AxlesAreShiftedByTheCentreOfMassAtStart) {
  auto& other = scene.createObject("Other");
  auto& rb = other.addComponent<engine::Rigidbody>();
  rb.setCenterOfMass({0.0f, -0.3f, 0.1f});
  auto& v = other.addComponent<BasicVehicle>();
  scene.runFixedStep();
  expectNear(v.frontAxleOffset, {0.0f, -0.3f, 1.3f});
  expectNear(v.rearAxleOffset, {0.0f, -0.3f, -1.1f});
}
