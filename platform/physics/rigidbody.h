// A simulated body: the colliders on its object and its descendants form its one compound shape.
//
// Forces and torques are summed during the fixed steps and applied once in the physics step, before
// the solver runs. Writing the object's world pose from outside teleports the body (its velocity is
// kept). Non-finite inputs are refused with an EngineError and never reach the solver.
//
// Linear drag: v <- v / (1 + drag * dt) once per step, after the forces; angular drag the same on
// the angular velocity. Limitations: the inertia tensor is kept as its three principal moments in
// the body frame (no tensor rotation); a change of the object's scale after the body is built is not
// followed.
#pragma once

#include <limits>
#include <memory>

#include "platform/core/component.h"
#include "platform/math/types.h"
#include "platform/physics/force_mode.h"

namespace engine {

class PhysicsWorld;
namespace detail {
struct BodyRecord;
class JointSet;
}  // namespace detail

class Rigidbody final : public Component {
 public:
  // A maximum angular speed that never limits.
  static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

  Rigidbody();
  ~Rigidbody() override;

  // (kg), > 0. Also fixes the inertia from the colliders unless the inertia is overridden.
  float mass() const { return mass_; }
  void setMass(float kg);

  // Linear drag (1/s), >= 0; see the class comment for the model.
  float drag() const { return drag_; }
  void setDrag(float perSecond);
  // Angular drag (1/s), >= 0.
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float perSecond);

  // Maximum angular speed (rad/s), > 0; kUnlimited for none.
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void setMaxAngularVelocity(float radiansPerSecond);

  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool use);

  // A kinematic body follows its transform, ignores forces and pushes dynamic bodies.
  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool kinematic);

  // Continuous collision: a fast dynamic body is swept along its path each step, so it cannot pass
  // through thin or small colliders between two steps (costs a sweep only while it moves farther in
  // a step than half its smallest size).
  bool continuousCollision() const { return continuousCollision_; }
  void setContinuousCollision(bool on);

  // Centre of mass in the body's frame (m). Computed from the colliders until set; setting it to
  // the value it has costs nothing.
  Vec3 centerOfMass() const;
  void setCenterOfMass(const Vec3& local);
  // Back to the centre computed from the colliders.
  void resetCenterOfMass();
  // Centre of mass in the world (m).
  Vec3 worldCenterOfMass() const;

  // Principal moments of inertia in the body's frame (kg·m²), from the colliders unless set.
  Vec3 inertiaTensor() const;
  void setInertiaTensor(const Vec3& moments);
  void resetInertiaTensor();

  // (m/s) of the centre of mass, world.
  Vec3 velocity() const;
  void setVelocity(const Vec3& metresPerSecond);
  // (rad/s), world.
  Vec3 angularVelocity() const;
  void setAngularVelocity(const Vec3& radiansPerSecond);
  // Velocity of the body's material point at `worldPoint` (m/s).
  Vec3 getPointVelocity(const Vec3& worldPoint) const;

  // Pose of the body in the world (the object's pose as of the last physics step or teleport).
  Vec3 position() const;
  Quat rotation() const;

  // Summed until the next physics step; see ForceMode for the units.
  void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
  void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class detail::JointSet;

  // Pending change of this step, in the body's own rates.
  struct Pending {
    Vec3 linearAcceleration{0.0f};     // (m/s²)
    Vec3 angularAcceleration{0.0f};    // (rad/s²), world
    Vec3 linearVelocityChange{0.0f};   // (m/s)
    Vec3 angularVelocityChange{0.0f};  // (rad/s), world
  };

  Vec3 inverseInertiaTimesWorld(const Vec3& worldTorque) const;
  void addTorqueChecked(const Vec3& torque, ForceMode mode);

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float maxAngularVelocity_ = 7.0f;
  bool useGravity_ = true;
  bool kinematic_ = false;
  bool continuousCollision_ = false;
  bool centerOfMassSet_ = false;
  bool inertiaSet_ = false;
  Vec3 centerOfMass_{0.0f};  // the one in use
  Vec3 inertia_{1.0f};       // the one in use
  // Velocities while no world record exists yet (before the first step).
  Vec3 velocity_{0.0f};
  Vec3 angularVelocity_{0.0f};
  Pending pending_;
  PhysicsWorld* world_ = nullptr;
  detail::BodyRecord* record_ = nullptr;  // owned by the world
};

}  // namespace engine
