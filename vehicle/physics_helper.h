// Estimates of how forces and torques change a rigid body's motion, for the vehicle core's
// predicted velocities. Stateless.
#pragma once

#include "platform/math/types.h"
#include "platform/physics/force_mode.h"
#include "platform/physics/rigidbody.h"

class PhysicsHelper {
 public:
  PhysicsHelper() = delete;

  // What the estimates read of a body, taken once when one step makes many of them.
  struct BodySnapshot {
    engine::Vec3 centerOfMass{0.0f};  // world (m)
    engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vec3 inertia{1.0f};          // principal moments (kg m²)
    engine::Vec3 velocity{0.0f};         // of the centre of mass (m/s)
    engine::Vec3 angularVelocity{0.0f};  // world (rad/s)
  };
  static BodySnapshot Snapshot(const engine::Rigidbody& rb);
  // ForceToTorque on a snapshot of the body.
  static engine::Vec3 ForceToTorque(const BodySnapshot& body, const engine::Vec3& force, const engine::Vec3& position,
                                    engine::ForceMode forceMode);

  // Angular change (the game's scaled estimate, 2.5 x) that `force` at world `position` gives `rb`.
  static engine::Vec3 ForceToTorque(const engine::Rigidbody& rb, const engine::Vec3& force,
                                    const engine::Vec3& position, engine::ForceMode forceMode);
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
