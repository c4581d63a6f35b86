// The driving model of a rigid body on raycast wheels. Its driver writes the four inputs every
// fixed step; each step it sums drive (rear axle), lateral grip (both axles) and the soft brake as
// accelerations and applies them once; the hard brake raises the body's linear drag. Every frame it
// measures the rear axle's sideways slip into `skid`.
//
// There is no speed limit: the top speed follows from the drive, the grip and the drag.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/math/geometry.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/physics_helper.h"
#include "vehicle/steer_car.h"
#include "vehicle/wheel_cast.h"

class BasicVehicle final : public engine::Component {
 public:
  // Linear drag of the body while the hard brake is set, and otherwise (1/s).
  static constexpr float kHardBrakeDrag = 1.5f;
  static constexpr float kRollingDrag = 0.15f;
  // Parking hold. Below this rear-axle speed a held soft brake holds the bike where it stopped, as a
  // locked tyre sticks to the road (m/s); the brake as such only slows the bike at a rate that
  // fades with the speed, which let a braked bike creep down the least slope.
  static constexpr float kHoldSpeed = 0.3f;
  // Stiffness (1/s²) and damping (1/s) of the hold's pull back to where the bike stopped: a 1 m/s²
  // pull along the slope leaves about a millimetre of give, critically damped at the step rate.
  static constexpr float kHoldStiffness = 900.0f;
  static constexpr float kHoldDamping = 60.0f;
  // The most the tyre's grip can hold (m/s²); a steeper pull breaks the hold and the bike slides.
  static constexpr float kHoldGrip = 7.8f;

  // Gain of the lateral grip.
  float frictionFactor = 6.0f;
  // Drive acceleration at full throttle (m/s²).
  float acceleration = 100.0f;
  // Editor marker only (body frame, m).
  engine::Vec3 accelOffset{0.0f, -0.2f, 1.0f};
  // The front raycast wheels.
  std::vector<engine::Ref<WheelCast>> frontWheels;
  // The rear raycast wheels.
  std::vector<engine::Ref<WheelCast>> rearWheels;
  // Steering input, -1 (full left) to 1 (full right).
  float horizontalInput = 0.0f;
  // Throttle; the drivers write 0 or 1.
  float verticalInput = 0.0f;
  // Hard brake engaged (raises the drag).
  bool hardBrake = false;
  // Soft (rear-wheel) brake engaged.
  bool softBrake = false;
  // Plane through the average contact point of the grounded wheels.
  engine::Plane groundPlane;
  // Front axle point in the world (m), refreshed at the end of each step.
  engine::Vec3 frontAxleWorldPos{0.0f};
  // Rear axle point in the world (m), refreshed at the end of each step.
  engine::Vec3 rearAxleWorldPos{0.0f};
  // Average contact normal of the grounded wheels (unit); zero when none touches the ground.
  engine::Vec3 averageGroundNormal{0.0f};
  // Rolling direction of the front axle: forward projected on the ground plane, turned by the steer.
  engine::Vec3 projectedForward{0.0f};
  // Rolling direction of the rear axle: forward projected on the ground plane.
  engine::Vec3 rearWheelForward{0.0f};
  // Front axle point in the body's frame (m); shifted by the centre of mass at start.
  engine::Vec3 frontAxleOffset{0.0f, 0.0f, 1.2f};
  // Rear axle point in the body's frame (m); shifted by the centre of mass at start.
  engine::Vec3 rearAxleOffset{0.0f, 0.0f, -1.2f};
  // Rear wheels on the ground in the last step.
  int rearWheelsOnGround = 0;
  // The steering component on the same object; may be empty.
  engine::Ref<::SteerCar> SteerCar;
  // Accumulated acceleration of this step (m/s²).
  engine::Vec3 totalForces{0.0f};
  // Accumulated angular acceleration of this step (rad/s²).
  engine::Vec3 totalTorque{0.0f};
  // Sideways slip of the rear axle along world x (m/s); see SlipMeasure.
  float skid = 0.0f;
  // The vehicle's rigid body.
  engine::Ref<engine::Rigidbody> rb;
  // The vehicle object's transform.
  engine::Ref<engine::Transform> mTransform;

  // Averages the grounded wheels' contacts into a normal, a point and the ground plane; counts them.
  void SetupGroundPlane(engine::Vec3& normal, engine::Vec3& groundPosition, int& frontWheelsOnGround,
                        int& rearWheelsOnGround);
  // Drive along the projected forward axis at the rear axle.
  void AccelerateBrake();
  // Lateral grip at both axles and the soft brake.
  void Friction();
  // True while a held soft brake holds the stopped bike in place.
  bool holdingParked() const { return holding_; }

  void awake() override;
  void start() override;
  void fixedUpdate() override;
  void update() override;

 private:
  // The parking hold: engages, holds or lets go; true while it holds (the brake's own pull is then
  // left out).
  bool HoldParked(const engine::Vec3& rearAxle);

  // The body as this step found it: every estimate of the step reads the same values.
  PhysicsHelper::BodySnapshot body_;
  // The grounded-wheel count of the front axle from the last drive step.
  int frontWheelsOnGround_ = 0;
  // The parking hold is engaged, and where the rear axle stopped (world, m).
  bool holding_ = false;
  engine::Vec3 holdAnchor_{0.0f};
};
