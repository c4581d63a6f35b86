// Optional steering of a vehicle: turns the steering input into a steer angle and turns the front
// wheel's visual through it. The vehicle core asks it once per fixed step.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/types.h"
#include "vehicle/wheel_cast.h"

class SteerCar final : public engine::Component {
 public:
  // Steer angle at full input (degrees).
  float maxTurnAngle = 30.0f;
  // Scale of the returned steering vector.
  float moveForce = 1.0f;
  // The steered wheel; required.
  engine::Ref<WheelCast> frontWheel;
  // Current steer angle (degrees); negative is left.
  float SteerAngle = 0.0f;

  // Sets SteerAngle to maxTurnAngle x horizontal (-1 full left .. 1 full right) and the front
  // wheel's steer angle with it; returns world x times SteerAngle times moveForce.
  engine::Vec3 GetSteeringForces(float horizontal);

  void awake() override;
};
