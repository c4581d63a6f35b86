// Estimates of how forces and torques change a rigid body's motion, for the vehicle core's
// predicted velocities. Stateless.
#pragma once

#include "platform/math/types.h"
#include "platform/physics/force_mode.h"
#include "platform/physics/rigidbody.h"

class PhysicsHelper {
 public:
  PhysicsHelper() = delete;

  // Angular change (the game's scaled estimate, 2.5 x) that `force` at world `position` gives `rb`.
  static engine::Vec3 ForceToTorque(const engine::Rigidbody& rb, const engine::Vec3& force, const engine::Vec3& position,
                                    engine::ForceMode forceMode);
  // force / mass (m/s² for a force in newtons).
  static engine::Vec3 GetLinearVelocity(const engine::Vec3& force, float mass);
  // Per-component torque / principal moment, times the fixed step (rad/s); not turned into the
  // body's frame.
  static engine::Vec3 GetAngularVelocity(const engine::Rigidbody& rb, const engine::Vec3& torque);
  // linearVelocity + angularVelocity x (position - CenterOfMass) (m/s); the mode changes nothing.
  static engine::Vec3 VelocityAtPoint(const engine::Vec3& linearVelocity, const engine::Vec3& angularVelocity,
                                      const engine::Vec3& CenterOfMass, const engine::Vec3& position,
                                      engine::ForceMode forceMode);
};
