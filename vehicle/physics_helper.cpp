/*
 * Converts forces into changes of a rigid body's motion and finds the velocity of points on it,
 * keeping no state of its own. The ForceToTorque overload for a live body takes a snapshot and
 * forwards to the other, so a caller can also evaluate several forces against one unchanged
 * snapshot.
 */
#include "vehicle/physics_helper.h"

#include "platform/core/clock.h"

using engine::ForceMode;
using engine::Vec3;

namespace {
// The game's estimates are tuned with this gain on every angular change.
constexpr float kTorqueGain = 2.5f;
}  // namespace

PhysicsHelper::BodySnapshot PhysicsHelper::Snapshot(const engine::Rigidbody& rb) {
  return BodySnapshot{rb.worldCenterOfMass(), rb.rotation(), rb.inertiaTensor(), rb.velocity(), rb.angularVelocity()};
}

Vec3 PhysicsHelper::ForceToTorque(const engine::Rigidbody& rb, const Vec3& force, const Vec3& position,
                                  ForceMode forceMode) {
  return ForceToTorque(Snapshot(rb), force, position, forceMode);
}

Vec3 PhysicsHelper::ForceToTorque(const BodySnapshot& body, const Vec3& force, const Vec3& position,
                                  ForceMode forceMode) {
  const Vec3 r = position - body.centerOfMass;
  Vec3 torque = glm::cross(r, force);
  // A velocity change skips both the time step and the inertia; only the gain applies.
  if (forceMode == ForceMode::VelocityChange) return kTorqueGain * torque;
  // Continuous modes are integrated over one step, whereas an impulse already contains its
  // duration.
  if (forceMode == ForceMode::Force || forceMode == ForceMode::Acceleration) torque *= engine::kFixedStepSeconds;
  if (forceMode == ForceMode::Force || forceMode == ForceMode::Impulse) {
    // The inertia is divided out per axis in the body's frame, so the torque is turned into that
    // frame and back.
    const Vec3 local = glm::inverse(body.rotation) * torque;
    torque = body.rotation * (local / body.inertia);
  }
  return kTorqueGain * torque;
}

Vec3 PhysicsHelper::GetLinearVelocity(const Vec3& force, float mass) { return force / mass; }

Vec3 PhysicsHelper::GetAngularVelocity(const engine::Rigidbody& rb, const Vec3& torque) {
  // Only the vehicle's fixed step calls this, so the step's time delta is the fixed step.
  return torque / rb.inertiaTensor() * engine::kFixedStepSeconds;
}

Vec3 PhysicsHelper::VelocityAtPoint(const Vec3& linearVelocity, const Vec3& angularVelocity, const Vec3& CenterOfMass,
                                    const Vec3& position, ForceMode /*forceMode*/) {
  // Spinning at 2 rad/s about y, a point 1 m along z from the centre gains 2 m/s along x.
  return linearVelocity + glm::cross(angularVelocity, position - CenterOfMass);
}
