// A raycast suspension wheel: once per fixed step a ray down the wheel's own axis finds the ground,
// and a spring and damper push the vehicle's body up at the contact point.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/i_on_ground.h"

class WheelCast final : public engine::Component, public IOnGround {
 public:
  // Visual wheel turned by the steer angle; may be empty.
  engine::Ref<engine::Transform> renderTarget;
  // Suspension travel and length of the ground ray (m).
  float maxSpringLength = 0.6f;
  // Spring force at full compression; the spring works on the compression ratio.
  float springStiffness = 100000.0f;
  // Damper gain, times the rate of change of the compression (m/s).
  float damping = 100.0f;
  // Marks a rear wheel; no operation reads it.
  bool IsRearWheel = false;
  // Current steer angle (degrees); written through SteerAngle(float).
  float mSteerAngle = 0.0f;
  // Current compression (m): travel minus the clamped ray distance; 0 is fully extended.
  float springLength = 0.0f;
  // Compression of the previous contact step (m).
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

  void awake() override;
  void start() override;
  void fixedUpdate() override;
};
