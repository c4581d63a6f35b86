// The rider's control of the bike. On every fixed step it reads its own Bike actions, smooths the
// steering and the lean, drives the vehicle core (throttle, steering, brakes), turns the front
// physics wheel, relaxes a top speed that scales the pedalling sway, publishes the speed, imposes
// the centre of mass, poses the visible parts, and sets the bike's roll directly from the lean and
// the sway, so that the bike neither falls over nor rolls freely. It also writes the friction of
// the physics wheels, keeps the last velocity for the rider's ragdoll, picks the bike sound, and
// runs a routine that puffs tyre smoke while the bike skids.
//
// Ground tests below it register with it when they start (see RegisterGroundTest): every WheelCast
// and every WheelOnGround, whichever wheel it sits on; the last to start is asked, so a bike is
// assembled with its rear wheel's test starting last.
//
// Limitations: the roll is written as a pose, not a torque, so a body that is rolled by a collision
// is set straight again on the next step (its roll rate is dropped with it); only a collider that
// senses crashes ends the ride.
#pragma once

#include <memory>

#include "events/float_variable.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"
#include "platform/math/types.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "vehicle/bicycle_types.h"
#include "vehicle/bike_parts.h"
#include "vehicle/bike_step_input.h"
#include "vehicle/ground_test_registry.h"
#include "vehicle/i_on_ground.h"

class BasicVehicle;
class BikeSfx;
class PlayerInputActions;

class BicycleController final : public engine::Component, public IGroundTestRegistry {
 public:
  // Rates of the input smoother, per second of real time.
  static constexpr float kSteerSensitivity = 10.0f;
  static constexpr float kSteerGravity = 5.0f;
  static constexpr float kLeanSensitivity = 1.0f;
  static constexpr float kLeanGravity = 1.0f;

  BicycleController();
  ~BicycleController() override;

  // --- Set in the editor ---
  // Tyre smoke.
  engine::Ref<engine::ParticleSystem> psSkid;
  // Front physics wheel: turned to a pure world yaw of the bike's heading plus the steering.
  engine::Ref<engine::Transform> fPhysicsWheel;
  // Rear physics wheel.
  engine::Ref<engine::Transform> rPhysicsWheel;
  // Friction of the two physics wheels.
  WheelFrictionSettings wheelFrictionSettings;
  // Yaw of the front physics wheel and the handlebars at full smoothed steering (degrees).
  float steerAngle = 0.0f;
  // Roll at full smoothed lean from 10 m/s up (degrees).
  float leanAngle = 0.0f;
  // Initial top speed (m/s), positive; relaxed at run time.
  float topSpeed = 0.0f;
  // Centre of mass imposed on the body on every step (body frame, m).
  engine::Vec3 COM{0.0f};
  // Scale of the pedalling sway (degrees of roll), 0 to 4.
  float oscillationAmount = 0.0f;
  // Share of the sway that also steers, 0 to 1.
  float oscillationAffectSteerRatio = 0.0f;
  // When set, the roll adds to the roll the bike already has on every step.
  bool groundConformity = false;
  // Front wheel object that spins.
  engine::Ref<engine::Transform> fRenderWheel;
  // Rear wheel object that spins (not while braking).
  engine::Ref<engine::Transform> rRenderWheel;
  // The posed parts.
  CycleGeometry cycleGeometry;
  // Crank and pedal geometry.
  PedalAdjustments pedalAdjustments;
  // Tilt of the fork and the front wheel at full smoothed steering (degrees).
  float axisAngle = 0.0f;

  // --- Run time ---
  // Smoothed steering input, -1..1.
  float customSteerAxis = 0.0f;
  // Smoothed lean input, -1..1.
  float customLeanAxis = 0.0f;
  // topSpeed as set in the editor, captured at start (m/s).
  float initialTopSpeed = 0.0f;
  // A quarter of initialTopSpeed (m/s).
  float relaxedSpeed = 0.0f;
  // Ramp 0.1..1 that rises while the rider accelerates above 5 m/s; scales the sway.
  float pickUpSpeed = 0.0f;
  // Current sway roll (degrees).
  float cycleOscillation = 0.0f;
  // Current lean roll from turning (degrees).
  float turnLeanAmount = 0.0f;
  // Blocks the rise of pickUpSpeed; nothing in the bike sets it.
  bool isReversing = false;
  // Body velocity at the end of the last step (world, m/s).
  engine::Vec3 storedVelocity{0.0f};
  // The crank angle (degrees, 0..360).
  float crankSpeed = 0.0f;
  // Euler x angle of the rear wheel in this step (degrees).
  float crankCurrentQuat = 0.0f;
  // The same angle in the previous step (degrees).
  float crankLastQuat = 0.0f;

  // The registered rear-wheel ground test, or nullptr while none is registered or it is gone.
  IOnGround* RearWheelGroundTest() const;
  // Stores `test` as the rear-wheel ground test, replacing the previous one.
  void RegisterGroundTest(IOnGround& test, engine::Component& component) override;

  // Enables (true) or disables (false) this bike's own action set.
  void AllowInputActions(bool val);
  // Sets the forced braking and the vehicle core's hard brake.
  void ForceBrake(bool val);
  // Destroys the bike: this object with everything under it.
  void DestroyMe();

  // The speed variable that receives |v| (the editor's reference; the assembler sets it).
  void setSpeedVariable(FloatVariable* variable) { Speed = variable; }
  // Forced braking (true until ForceBrake(false)).
  bool forceBrakeEngaged() const { return forceBrake; }
  // Current steering effect of the sway (degrees).
  float oscillationSteerEffectDegrees() const { return oscillationSteerEffect; }
  // The bike's own action set.
  PlayerInputActions& inputActions() const;
  // What the last fixed step read (a run recording keeps it).
  const BikeStepInput& lastStepInput() const { return lastStepInput_; }
  // From now on every fixed step takes `input` in place of the actions and the frame duration (a
  // replay writes it before each step); nullptr returns to the actions. The input must outlive
  // its use.
  void overrideStepInput(const BikeStepInput* input) { stepInputOverride_ = input; }

  // --- Part posing, run inside the fixed step (public for the posing's own checks) ---
  // Captures the initial local rotations of the handlebars and the fork.
  void PosingStart();
  // Spins the wheels by the forward speed; the rear wheel stands still while braking.
  void WheelSpin(bool braking);
  // Turns the handlebars, the fork and the front wheel by the smoothed steering and the sway.
  void SteeringPose();
  // Advances the crank from the rear wheel's spin (drive sign +1 with the rear wheel on the
  // ground) or winds it back to rest, then places the pedals and the gears.
  void CrankDrive(float driveSign);

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void start() override;
  void fixedUpdate() override;

 private:
  friend void ::registerBicycleTypes(engine::TypeRegistry&);

  float GetSmoothRawAxis(engine::Vec2 rawVal, float& axis, float sensitivity, float gravity) const;
  float GroundConformity(bool toggle);
  bool RearWheelOnGround() const;
  BikeStepInput ReadStepInput() const;
  engine::Routine Skid();

  // Receives the bike's speed (m/s).
  engine::Ref<FloatVariable> Speed;
  std::unique_ptr<PlayerInputActions> playerInputActions;
  engine::Ref<engine::Transform> tfrSkid;
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<::BasicVehicle> basicVehicle;
  engine::Ref<::BikeSfx> BikeSfx;
  // Current steering effect of the sway (degrees).
  float oscillationSteerEffect = 0.0f;
  // Roll returned by the ground-conformity step (degrees).
  float groundZ = 0.0f;
  bool forceBrake = true;
  // Sine and cosine of the bike's yaw, refreshed every step.
  float xQuat = 0.0f;
  float zQuat = 0.0f;
  engine::Quat initialHandlesRotation{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Quat initialLowerForkLocalRotaion{1.0f, 0.0f, 0.0f, 0.0f};
  // The registered ground test and the component that implements it (weak: it may go first).
  IOnGround* rearWheelGroundTest_ = nullptr;
  engine::Ref<engine::Component> rearWheelGroundTestOwner_;
  BikeStepInput lastStepInput_;
  const BikeStepInput* stepInputOverride_ = nullptr;
};
