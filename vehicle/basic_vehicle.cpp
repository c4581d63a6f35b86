/*
 * Turns wheel contacts and driver inputs into one linear and one angular acceleration per fixed
 * step. fixedUpdate clears the sums and takes a snapshot of the body, then AccelerateBrake finds
 * the rolling directions and adds the drive. Friction has to come second, because it reads those
 * directions and predicts the slide from the sums so far; it ends with either the parking hold or
 * the soft brake. The ground normal and rear direction outlive the step, and update uses them to
 * measure the skid.
 */
#include "vehicle/basic_vehicle.h"

#include "platform/core/game_object.h"
#include "platform/math/angles.h"
#include "platform/math/vectors.h"
#include "vehicle/physics_helper.h"

using engine::ForceMode;
using engine::Vec3;

namespace {
// Each grounded wheel adds its contact to the sums; the wheels are walked in place.
void addGrounded(std::vector<engine::Ref<WheelCast>>& wheels, Vec3& normal, Vec3& position, int& count) {
  for (engine::Ref<WheelCast>& ref : wheels) {
    WheelCast& wheel = *ref;
    // A wheel in the air can still hold the records of an earlier hit, which must not enter the
    // average.
    if (!wheel.OnGround) continue;
    ++count;
    normal += wheel.LastHitNormal;
    position += wheel.LastHitPoint;
  }
}
}  // namespace

void BasicVehicle::SetupGroundPlane(Vec3& normal, Vec3& groundPosition, int& frontCount, int& rearCount) {
  frontCount = 0;
  rearCount = 0;
  normal = Vec3(0.0f);
  groundPosition = Vec3(0.0f);
  addGrounded(frontWheels, normal, groundPosition, frontCount);
  addGrounded(rearWheels, normal, groundPosition, rearCount);
  // This unprojected forward is what remains for the step when no wheel touches the ground.
  projectedForward = mTransform->forward();
  const int n = frontCount + rearCount;
  // With no contact the normal stays zero and groundPlane keeps its last value; the check also
  // avoids dividing by zero.
  if (n >= 1) {
    normal /= static_cast<float>(n);
    groundPosition /= static_cast<float>(n);
    // The average of unit normals that differ is shorter than 1, so it is scaled back to unit
    // length.
    normal = engine::normalizeOrZero(normal);
    groundPlane = engine::Plane(normal, groundPosition);
  }
}

void BasicVehicle::AccelerateBrake() {
  float steer = 0.0f;
  if (SteerCar) {
    SteerCar->GetSteeringForces(horizontalInput);
    steer = SteerCar->SteerAngle;
  }
  averageGroundNormal = Vec3(0.0f);
  Vec3 groundPosition(0.0f);
  SetupGroundPlane(averageGroundNormal, groundPosition, frontWheelsOnGround_, rearWheelsOnGround);
  if (frontWheelsOnGround_ + rearWheelsOnGround == 0) return;

  // Dropping the point one unit ahead onto the plane removes the part of forward along the normal.
  // With the nose 30 degrees down on level ground, a length of 0.866 is left, hence the
  // normalising below.
  const Vec3 q = groundPlane.closestPoint(groundPosition + mTransform->forward());
  projectedForward = q - groundPosition;
  // Forward is almost parallel to the normal here, so normalising would only amplify rounding
  // noise. Returning now keeps the previous rear direction and skips the drive.
  if (glm::dot(projectedForward, projectedForward) < 1e-10f) return;
  projectedForward = engine::normalizeOrZero(projectedForward);
  // Stored before the steer is applied, so the rear axle keeps rolling straight.
  rearWheelForward = projectedForward;

  if (rearWheelsOnGround >= 1) {
    const Vec3 drive = projectedForward * acceleration * verticalInput;
    totalForces += drive;
    totalTorque +=
        PhysicsHelper::ForceToTorque(body_, drive, mTransform->transformPoint(rearAxleOffset), ForceMode::Acceleration);
  }
  if (frontWheelsOnGround_ >= 1) projectedForward = engine::angleAxis(steer, averageGroundNormal) * projectedForward;
}

void BasicVehicle::Friction() {
  engine::Rigidbody& body = *rb;
  const Vec3 c = body_.centerOfMass;
  const float m = body.mass();
  // Both predictions are fixed before any grip is added, so the front axle's grip does not change
  // what the rear axle sees.
  const Vec3 linear = PhysicsHelper::GetLinearVelocity(totalForces, m);
  const Vec3 angular = PhysicsHelper::GetAngularVelocity(body, totalTorque);
  const Vec3 spin = body_.angularVelocity;
  // The body's spin enters twice, once in its point velocity and once in the cross product: the
  // grip is tuned that way.
  auto predicted = [&](const Vec3& p) {
    const Vec3 pointVelocity = body_.velocity + glm::cross(spin, p - c);
    return PhysicsHelper::VelocityAtPoint(linear + pointVelocity, angular + spin, c, p, ForceMode::Force);
  };
  // Opposes the sideways part of the predicted velocity at one axle. Only the sideways push is
  // scaled by frictionFactor; the torque and the forward share use the plain slide. A zero ground
  // normal makes side zero, so an airborne bike gets no grip.
  auto grip = [&](const Vec3& p, const Vec3& rolling) {
    const Vec3 side = glm::cross(averageGroundNormal, rolling);
    const Vec3 g = -glm::dot(predicted(p), side) * side;
    totalForces += frictionFactor * g;
    totalTorque += PhysicsHelper::ForceToTorque(body_, g, p, ForceMode::Impulse);
    totalForces += 0.5f * glm::length(g) * rolling;
  };
  grip(mTransform->transformPoint(frontAxleOffset), projectedForward);
  const Vec3 rear = mTransform->transformPoint(rearAxleOffset);
  grip(rear, rearWheelForward);

  // The hold replaces the brake's pull, but the lateral grip above has already been added and
  // stays.
  if (HoldParked(rear)) return;
  if (rearWheelsOnGround >= 1 && softBrake) {
    const Vec3 w = predicted(rear);
    totalTorque += PhysicsHelper::ForceToTorque(body_, -w, rear, ForceMode::Impulse);
    totalForces -= w;
  }
}

// Works as a spring and damper tied to the point where the rear axle stopped. Releasing the brake
// or losing rear contact drops the anchor, and the next engagement sets a new one.
bool BasicVehicle::HoldParked(const Vec3& rearAxle) {
  if (!softBrake || rearWheelsOnGround < 1) {
    holding_ = false;
    return false;
  }
  const Vec3 n = averageGroundNormal;
  auto alongGround = [&](const Vec3& v) { return v - glm::dot(v, n) * n; };
  const Vec3 u = alongGround(rb->getPointVelocity(rearAxle));
  if (!holding_) {
    if (glm::length(u) >= kHoldSpeed) return false;
    holding_ = true;
    holdAnchor_ = rearAxle;
  }
  const Vec3 pull = -kHoldStiffness * alongGround(rearAxle - holdAnchor_) - kHoldDamping * u;
  // At the moment of engaging, the offset is 0 and only damping counts: 0.1 m/s asks for 6 and
  // holds, while 0.2 m/s asks for 12, exceeds 7.8 and leaves the step to the ordinary brake.
  if (glm::length(pull) > kHoldGrip) {
    holding_ = false;
    return false;
  }
  totalForces += pull;
  return true;
}

void BasicVehicle::awake() {
  mTransform = engine::Ref<engine::Transform>(transform());
  rb = engine::Ref<engine::Rigidbody>(getComponent<engine::Rigidbody>());
  // The body is used without a check, so the object needs a Rigidbody by now; a missing SteerCar
  // only means a steer angle of 0.
  rb->setMaxAngularVelocity(100.0f);
  SteerCar = engine::Ref<::SteerCar>(getComponent<::SteerCar>());
}

// The centre of mass is read once and added in place, so a later change to it does not move the
// axles.
void BasicVehicle::start() {
  const Vec3 com = rb->centerOfMass();
  frontAxleOffset += com;
  rearAxleOffset += com;
}

void BasicVehicle::fixedUpdate() {
  totalForces = Vec3(0.0f);
  totalTorque = Vec3(0.0f);
  body_ = PhysicsHelper::Snapshot(*rb);
  AccelerateBrake();
  Friction();
  // Both sums are applied as accelerations, so the body's mass does not scale them again.
  rb->addForce(totalForces, ForceMode::Acceleration);
  rb->addTorque(totalTorque, ForceMode::Acceleration);
  frontAxleWorldPos = mTransform->transformPoint(frontAxleOffset);
  rearAxleWorldPos = mTransform->transformPoint(rearAxleOffset);
  rb->setDrag(hardBrake ? kHardBrakeDrag : kRollingDrag);
}

void BasicVehicle::update() {
  const Vec3 u = rb->getPointVelocity(mTransform->transformPoint(rearAxleOffset));
  const Vec3 side = glm::cross(averageGroundNormal, rearWheelForward);
  // Multiplying by side.x keeps the world x part only: heading along +z, a slide of 4 m/s towards
  // +x gives -4, while heading along x gives 0.
  skid = -glm::dot(u, side) * side.x;
}
