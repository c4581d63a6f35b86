// A raycast suspension wheel: once per fixed step a ray down the wheel's own axis finds the ground,
// and a spring and damper push the vehicle's body up at the contact point.
//
// The damper works on the rate at which the wheel's top closes on the ground's plane (from the
// body's velocity at the wheel), not on the change of the ray's reading between steps: a ray that
// steps onto a kerb reads a jump of compression that no motion made.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/i_on_ground.h"

class WheelCast final : public engine::Component, public IOnGround {
 public:
  // Ground steeper than this against the wheel's axis (cosine) is taken at this slant, so that the
  // rate stays finite on a wall.
  static constexpr float kMinNormalAlongAxis = 0.5f;

  // Visual wheel turned by the steer angle; may be empty.
  engine::Ref<engine::Transform> renderTarget;
  // Suspension travel and length of the ground ray (m).
  float maxSpringLength = 0.6f;
  // Spring force at full compression; the spring works on the compression ratio.
  float springStiffness = 100000.0f;
  // Damper gain, times the rate of compression (m/s): the wheel's top closing on the ground.
  float damping = 100.0f;
  // Marks a rear wheel; no operation reads it.
  bool IsRearWheel = false;
  // Current steer angle (degrees); written through SteerAngle(float).
  float mSteerAngle = 0.0f;
  // Current compression (m): travel minus the clamped ray distance; 0 is fully extended.
  float springLength = 0.0f;
  // Compression of the previous contact step (m); kept for readers, the damper does not use it.
  float lastSpringLength = 0.0f;
  // springLength / maxSpringLength (0..1).
  float currentCompressionRatiod = 0.0f;
  // Where the ray last hit (world, m).
  engine::Vec3 LastHitPoint{0.0f};
  // Surface normal at LastHitPoint (world, unit).
  engine::Vec3 LastHitNormal{0.0f};
  // The vehicle body: the rigid body on the root object of this wheel's hierarchy.
  engine::Ref<engine::Rigidbody> rb;
  // This wheel's own transform; its position is the top of the suspension, its up axis the travel.
  engine::Ref<engine::Transform> mTransform;
  // The ray hit something in the last step.
  bool OnGround = false;

  // Steer angle (degrees).
  float SteerAngle() const { return mSteerAngle; }
  // Stores a new angle and turns renderTarget to a pure local yaw of it; the same value does nothing.
  void SteerAngle(float degrees);

  bool IsOnGround() override { return OnGround; }

  // Rate at which the wheel's top closes on ground of that normal, along the ray (m/s).
  float CompressionRate(const engine::Vec3& groundNormal) const;
  // The same for a wheel top at `top` with the axis `up` (world), as the step has them at hand.
  float CompressionRate(const engine::Vec3& groundNormal, const engine::Vec3& top, const engine::Vec3& up) const;

  void awake() override;
  void start() override;
  void fixedUpdate() override;

 private:
  // The scene's physics world (a scene service: it lives as long as the scene), found at creation.
  engine::PhysicsWorld* world_ = nullptr;
};
