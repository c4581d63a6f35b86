// The posing of the bike's visible parts: wheel spin, steering pose and crank drive, run by the
// bicycle controller inside its fixed step.
#include <algorithm>
#include <cmath>

#include "platform/math/angles.h"
#include "vehicle/bicycle_controller.h"

using engine::Vec3;

namespace {
float sinDeg(float degrees) { return std::sin(degrees * engine::kDegToRad); }
float cosDeg(float degrees) { return std::cos(degrees * engine::kDegToRad); }

// The Euler x angle (degrees, 0..360) of an object's world rotation, as the engine's decomposition
// finds it (its pitch is the arcsine of the forward axis's drop), without the yaw and roll.
float eulerPitch(const engine::Transform& t) {
  const float sinPitch = std::clamp(-t.forward().y, -1.0f, 1.0f);
  const float pitch =
      std::fabs(sinPitch) < 0.99999f ? std::asin(sinPitch) * engine::kRadToDeg : (sinPitch > 0.0f ? 90.0f : -90.0f);
  return engine::wrapAngle360(pitch);
}
}  // namespace

void BicycleController::PosingStart() {
  initialHandlesRotation = cycleGeometry.handles->localRotation();
  initialLowerForkLocalRotaion = cycleGeometry.lowerFork->localRotation();
}

void BicycleController::WheelSpin(bool braking) {
  const engine::Transform& bike = transform();
  // The velocity in the bike's own frame, so that w.z is the forward speed whatever the heading
  // (turning the world velocity by the bike's rotation instead would agree only when heading along
  // world z, and spin the wheels backwards when heading along x). The spin is per step, not per second.
  const Vec3 w = bike.inverseTransformDirection(rb->velocity());
  const float e = w.z * engine::kRadToDeg * -0.1f;
  fRenderWheel->rotate(engine::kRight, e);
  if (!braking) rRenderWheel->rotate(engine::kRight, e);
}

void BicycleController::SteeringPose() {
  CycleGeometry& parts = cycleGeometry;
  const float s = customSteerAxis * steerAngle + 5.0f * oscillationSteerEffect;
  parts.handles->setLocalRotation(engine::fromYaw(s) * initialHandlesRotation);
  parts.lowerFork->setLocalRotation(engine::fromEuler(0.0f, s, -customSteerAxis * axisAngle) *
                                    initialLowerForkLocalRotaion);
  // Sine and cosine of the bike's yaw, read off its forward axis as the Euler decomposition
  // finds the yaw (the atan2 of its x and z), without the decomposition's trigonometry.
  const Vec3 forward = transform().forward();
  const float across = std::hypot(forward.x, forward.z);
  if (across > 1e-5f) {
    xQuat = forward.x / across;
    zQuat = forward.z / across;
  } else {
    const float yaw = transform().eulerAngles().y;
    xQuat = sinDeg(yaw);
    zQuat = cosDeg(yaw);
  }
  const float k = -customSteerAxis * axisAngle;
  engine::Transform& frontWheel = *parts.fWheelVisual;
  frontWheel.setRotation(engine::fromEuler(xQuat * k, s, zQuat * k));
  frontWheel.child(0).setLocalRotation(parts.RWheel->rotation());
}

void BicycleController::CrankDrive(float driveSign) {
  CycleGeometry& parts = cycleGeometry;
  const PedalAdjustments& pedals = pedalAdjustments;
  crankCurrentQuat = eulerPitch(*parts.RWheel);
  if (driveSign == 1.0f && RearWheelOnGround()) {
    const float delta = engine::deltaAngle(crankCurrentQuat, crankLastQuat);
    crankSpeed = std::fmod(crankSpeed + std::sqrt(driveSign * std::abs(delta * pedals.pedalingSpeed)), 360.0f);
  } else if (std::floor(crankSpeed) > 10.0f) {
    // Coasting: the crank winds back to its rest angle.
    crankSpeed -= 6.0f;
  }
  crankLastQuat = crankCurrentQuat;

  parts.crank->setLocalRotation(engine::fromEuler(crankSpeed, 0.0f, 0.0f));
  // The left pedal is half a turn on: the same circle point, mirrored through the crank axle.
  const Vec3 onCircle(0.0f, pedals.crankRadius * cosDeg(crankSpeed), pedals.crankRadius * sinDeg(crankSpeed));
  parts.lPedal->setLocalPosition(pedals.lPedalOffset - onCircle);
  parts.rPedal->setLocalPosition(pedals.rPedalOffset + onCircle);
  parts.fGear->setRotation(parts.crank->rotation());
  parts.rGear->setRotation(rPhysicsWheel->rotation());
}
