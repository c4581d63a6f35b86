#include "vehicle/bicycle_controller.h"

#include <algorithm>
#include <cmath>

#include "input/player_input_actions.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/input_system.h"
#include "platform/math/angles.h"
#include "platform/math/vectors.h"
#include "vehicle/axis_smoother.h"
#include "vehicle/basic_vehicle.h"
#include "vehicle/bike_sfx.h"

using engine::Vec2;
using engine::Vec3;

BicycleController::BicycleController() = default;
BicycleController::~BicycleController() = default;

IOnGround* BicycleController::RearWheelGroundTest() const {
  return rearWheelGroundTestOwner_ ? rearWheelGroundTest_ : nullptr;
}

void BicycleController::RegisterGroundTest(IOnGround& test, engine::Component& component) {
  rearWheelGroundTest_ = &test;
  rearWheelGroundTestOwner_ = engine::Ref<engine::Component>(component);
}

bool BicycleController::RearWheelOnGround() const {
  // The owner reference throws MissingReferenceError when no test is registered or it was destroyed.
  rearWheelGroundTestOwner_.deref();
  return rearWheelGroundTest_->IsOnGround();
}

PlayerInputActions& BicycleController::inputActions() const {
  if (!playerInputActions)
    throw engine::MissingReferenceError("BicycleController: the action set is made when the controller wakes");
  return *playerInputActions;
}

void BicycleController::AllowInputActions(bool val) {
  if (val) {
    inputActions().Enable();
  } else {
    inputActions().Disable();
  }
}

void BicycleController::ForceBrake(bool val) {
  forceBrake = val;
  basicVehicle->hardBrake = val;
}

void BicycleController::DestroyMe() { scene().destroy(gameObject()); }

float BicycleController::GetSmoothRawAxis(Vec2 rawVal, float& axis, float sensitivity, float gravity) const {
  // The real frame duration, on purpose not the fixed step: the feel was tuned that way.
  return smoothRawAxis(rawVal, axis, sensitivity, gravity, lastStepInput_.smoothingSeconds);
}

BikeStepInput BicycleController::ReadStepInput() const {
  const PlayerInputActions::BikeActions actions = inputActions().Bike();
  BikeStepInput input;
  input.inputEnabled = inputActions().asset().enabled();
  if (input.inputEnabled) {
    input.move = actions.Move().readValue<Vec2>();
    input.accelerate = actions.Accelerate().readValue<float>();
  }
  input.brake = actions.Brake().readValue<float>();
  input.smoothingSeconds = scene().clock().unscaledDeltaTime();
  return input;
}

float BicycleController::GroundConformity(bool toggle) {
  if (toggle) groundZ = transform().eulerAngles().z;
  return groundZ;
}

void BicycleController::awake() {
  playerInputActions = std::make_unique<PlayerInputActions>(engine::InputSystem::ensure(scene()));
  BikeSfx = engine::Ref<::BikeSfx>(getComponent<::BikeSfx>());
  basicVehicle = engine::Ref<::BasicVehicle>(getComponent<::BasicVehicle>());
  if (psSkid) tfrSkid = engine::Ref<engine::Transform>(psSkid->transform());
}

void BicycleController::onEnable() { startRoutine(Skid()); }

void BicycleController::onDisable() {
  if (playerInputActions) playerInputActions->Disable();
}

void BicycleController::start() {
  rb = basicVehicle->rb;
  rb->setMaxAngularVelocity(engine::Rigidbody::kUnlimited);
  initialTopSpeed = topSpeed;
  relaxedSpeed = topSpeed * 0.25f;
  PosingStart();
}

void BicycleController::fixedUpdate() {
  engine::Rigidbody& body = *rb;
  BasicVehicle& vehicle = *basicVehicle;
  engine::Transform& bike = transform();
  const float dt = scene().clock().fixedDeltaTime();

  // 1-3: input, brakes and steering.
  lastStepInput_ = stepInputOverride_ ? *stepInputOverride_ : ReadStepInput();
  const bool inputEnabled = lastStepInput_.inputEnabled;
  const Vec2 move = lastStepInput_.move;
  const bool accelerating = lastStepInput_.accelerate == 1.0f;
  vehicle.softBrake = lastStepInput_.brake == 1.0f;
  const bool braking = inputEnabled ? vehicle.softBrake : forceBrake;
  const float h = forceBrake ? -1.0f : move.x;
  vehicle.horizontalInput = h;
  vehicle.verticalInput = accelerating ? 1.0f : 0.0f;

  // 4-5: smoothed steering turns the front physics wheel (with last step's sway steering).
  GetSmoothRawAxis(Vec2(h, move.y), customSteerAxis, kSteerSensitivity, kSteerGravity);
  // Nothing below writes the bike's own rotation before step 12, so one Euler read serves both.
  const Vec3 euler = bike.eulerAngles();
  fPhysicsWheel->setRotation(engine::fromYaw(euler.y + customSteerAxis * steerAngle + oscillationSteerEffect));

  // 6: top speed and the drive sign.
  float driveSign = 1.0f;
  if (accelerating) {
    topSpeed = engine::lerp(topSpeed, initialTopSpeed, dt);
  } else if (!braking) {
    topSpeed = engine::lerp(topSpeed, relaxedSpeed, dt);
  } else {
    topSpeed = 0.0f;
    driveSign = -1.0f;
  }

  // 7: publish the speed, impose the centre of mass.
  Speed->Value(glm::length(body.velocity()));
  body.setCenterOfMass(COM);

  // 8: the visible parts.
  WheelSpin(braking);
  SteeringPose();
  CrankDrive(driveSign);

  // 9: pick-up ramp.
  float speed = glm::length(body.velocity());
  if (accelerating && speed > 5.0f && !isReversing) {
    pickUpSpeed += 2.0f * dt;
  } else {
    pickUpSpeed -= 2.0f * dt;
  }
  pickUpSpeed = std::clamp(pickUpSpeed, 0.1f, 1.0f);

  // 10: pedalling sway, in step with the crank.
  speed = glm::length(body.velocity());
  cycleOscillation = speed == 0.0f ? 0.0f
                                   : -pickUpSpeed * std::sin((crankSpeed + 90.0f) * engine::kDegToRad) *
                                         oscillationAmount * std::clamp(topSpeed / speed, 1.0f, 1.5f);

  // 11: lean from the smoothed steering, growing with speed up to 10 m/s.
  GetSmoothRawAxis(Vec2(h, move.y), customLeanAxis, kLeanSensitivity, kLeanGravity);
  speed = glm::length(body.velocity());
  turnLeanAmount = -leanAngle * customLeanAxis * std::clamp(0.1f * speed, 0.0f, 1.0f);

  // 12: the roll is set, not simulated. Any roll rate the body has picked up (a knock, a landing)
  // goes with it: the solver would turn the body by it about the centre of mass, and the pose above
  // puts it back about the bike's origin, so a kept roll rate slides the bike sideways on every step
  // (and feeds the grip a sideways axle velocity that is not there).
  // A bike turned past upright (going over the bars, upside down) is left to tumble: its Euler
  // angles then read as a half turn of roll and yaw, and writing the lean over them would flip it
  // back onto its wheels in one step.
  const float roll = turnLeanAmount + cycleOscillation + GroundConformity(groundConformity);
  if (bike.up().y > 0.0f) {
    bike.setRotation(engine::fromEuler(euler.x, euler.y, roll));
    const Vec3 rollAxis = bike.forward();
    const Vec3 spin = body.angularVelocity();
    body.setAngularVelocity(spin - glm::dot(spin, rollAxis) * rollAxis);
  }

  // 13: the sway steers, except while braking without pedalling.
  speed = glm::length(body.velocity());
  oscillationSteerEffect = speed == 0.0f ? 0.0f
                                         : cycleOscillation * std::clamp(driveSign, 0.0f, 1.0f) *
                                               oscillationAffectSteerRatio * std::clamp(topSpeed / speed, 1.0f, 1.5f);

  // 14: wheel friction, every step so that tuning takes effect at once.
  engine::PhysicsMaterial& front = *wheelFrictionSettings.fPhysicMaterial;
  engine::PhysicsMaterial& rear = *wheelFrictionSettings.rPhysicMaterial;
  front.staticFriction = wheelFrictionSettings.fFriction.x;
  front.dynamicFriction = wheelFrictionSettings.fFriction.y;
  rear.staticFriction = wheelFrictionSettings.rFriction.x;
  rear.dynamicFriction = wheelFrictionSettings.rFriction.y;

  // 15-16: velocity for the ragdoll, then the sound.
  storedVelocity = body.velocity();
  BikeSfx->SetAudio(RearWheelOnGround(), braking, Speed->Value());
}

engine::Routine BicycleController::Skid() {
  const engine::WaitSeconds wait{0.5f};
  while (true) {
    const BasicVehicle& vehicle = *basicVehicle;
    const float skid = vehicle.skid;
    const bool rearBraking = vehicle.softBrake && vehicle.rearWheelsOnGround >= 1;
    if (skid > 3.0f || (rearBraking && turnLeanAmount < 0.0f)) {
      tfrSkid->setRotation(engine::fromEuler(-30.0f, 90.0f, 0.0f));
      psSkid->play();
    } else if (skid < -3.0f || (rearBraking && turnLeanAmount >= 0.0f)) {
      tfrSkid->setRotation(engine::fromEuler(-30.0f, -90.0f, 0.0f));
      psSkid->play();
    }
    co_await wait;
  }
}
