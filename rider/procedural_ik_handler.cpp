#include "rider/procedural_ik_handler.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/multi_aim_constraint.h"
#include "platform/animation/multi_parent_constraint.h"
#include "platform/animation/two_bone_ik_constraint.h"
#include "platform/animation/world_pose.h"
#include "platform/core/scene.h"
#include "platform/math/angles.h"
#include "platform/math/vectors.h"
#include "platform/render/noise.h"
#include "rider/cyclist_anim_controller.h"
#include "rider/rig_lookup.h"
#include "vehicle/bicycle_controller.h"

using engine::MultiAimConstraint;
using engine::MultiParentConstraint;
using engine::TwoBoneIKConstraint;
using engine::Vec3;

namespace {

float sinDeg(float degrees) { return std::sin(degrees * engine::kDegToRad); }
float tanDeg(float degrees) { return std::tan(degrees * engine::kDegToRad); }

// fmod(angle, 360) without the library call for an angle in [0, 720), where it is the angle itself
// or an exact subtraction: the same value. The pitch read back is in [0, 360), plus 180 here.
float fmod360(float angle) {
  if (angle >= 0.0f && angle < 360.0f) return angle;
  if (angle >= 360.0f && angle < 720.0f) return angle - 360.0f;
  return std::fmod(angle, 360.0f);
}

engine::Transform& required(engine::Transform* target, const char* what) {
  if (!target) throw engine::MissingReferenceError(std::string("no ") + what);
  return *target;
}

}  // namespace

void ProceduralIKHandler::start() {
  // 1.
  bicycleController = scene().findObjectOfType<BicycleController>();
  cyclistAnimController = scene().findObjectOfType<CyclistAnimController>();
  // 2.
  const CyclistAnimController& rider = *cyclistAnimController;
  hipConstraint = &constraintOn<MultiParentConstraint>(rider.hipIK);
  chestConstraint = &constraintOn<TwoBoneIKConstraint>(rider.chestIK);
  headConstraint = &constraintOn<MultiAimConstraint>(rider.headIK);
  hipIKTarget = &required(hipConstraint->firstSource(), "hip source");
  chestIKTarget = &required(chestConstraint->target.get(), "chest target");
  headIKTarget = &required(headConstraint->firstSource(), "head source");
  // 3.-5.
  hipOffset = hipIKTarget->localPosition();
  chestOffset = chestIKTarget->localPosition();
  headOffset = headIKTarget->localPosition();
  initialHipVerticalOscillation = hipVerticalOscillation;
  initialChestRotationX = chestIKTarget->eulerAngles().x;
  initialHipRotationX = hipIKTarget->eulerAngles().x;
}

// 2. The noise target alternates between 0 and a fresh Perlin value, each held for a random time.
void ProceduralIKHandler::Noise(float dt) {
  animatedNoise = engine::lerp(animatedNoise, perlinNoise, 5.0f * dt);
  snapTime += dt;
  if (snapTime > randomTime) {
    // The editor's slider keeps speedScale in [1, 100]; a file could give 0, which would divide.
    const float scale = std::clamp(noiseProperties.speedScale, 1.0f, 100.0f);
    randomTime = scene().random().range(1.0f / scale, 1.1f);
    returnToOrg += 1;
    const float time = static_cast<float>(scene().clock().time());
    perlinNoise = returnToOrg % 2 != 0 ? 0.0f
                                       : noiseProperties.noiseRange * engine::perlin01(10.0f * time, 0.0f) -
                                             0.5f * noiseProperties.noiseRange;
    snapTime = 0.0f;
  }
}

// 3. The drop of the front fork and of the rear gear since the previous frame, eased and bounded.
void ProceduralIKHandler::BodyDamping(float dt) {
  const BicycleController& bike = *bicycleController;
  const BodyDampingProperties& p = bodyDampingProperties;
  const float fork = bike.cycleGeometry.lowerFork->position().y;
  yDampChestCurrent = yLastPosChest - fork;
  yCurrentPosChest = yLastPosChest = fork;
  yDampChest = clampLoHi(engine::lerp(yDampChest, yDampChestCurrent, dt * p.chestDampTime), -0.005f, 0.005f);
  const float gear = bike.cycleGeometry.rGear->position().y;
  yDampHipCurrent = yLastPosHip - gear;
  yCurrentPosHip = yLastPosHip = gear;
  yDampHip = clampLoHi(engine::lerp(yDampHip, yDampHipCurrent, dt * p.hipDampTime), -0.005f, 0.005f);
}

void ProceduralIKHandler::update() {
  const BicycleController& bike = *bicycleController;
  const CyclistAnimController& rider = *cyclistAnimController;
  const float dt = scene().clock().deltaTime();
  const float pickUp = bike.pickUpSpeed;
  // 1. Weights.
  chestConstraint->setWeight(clampLoHi(pickUp, chestIKRange.x, chestIKRange.y));
  hipConstraint->setWeight(clampLoHi(pickUp, hipIKRange.x, hipIKRange.y));
  headConstraint->setWeight(clampLoHi(rider.speed, headIKRange.x, headIKRange.y));
  // 2.-3.
  if (noiseProperties.useNoise) Noise(dt);
  if (bodyDampingProperties.useBodyDamping) BodyDamping(dt);
  // 4. Lean compensation.
  const Vec3 bikeEuler = bike.transform().eulerAngles();
  turnAngleZ = bikeEuler.z > 180.0f ? bikeEuler.z - 360.0f : bikeEuler.z;
  distanceToAlignment = 1.2f * tanDeg(turnAngleZ);
  const float crank = bike.crankSpeed, amount = bike.oscillationAmount, sway = bike.cycleOscillation;
  const float twist = 300.0f * animatedNoise * (1.5f - pickUp);
  // The chest and the hips bob at twice the crank's rate and sway at its rate.
  const float bob = sinDeg(2.0f * crank + 90.0f), swing = sinDeg(crank + 90.0f);
  // 5. Chest.
  cVOsc = bob * amount * chestVerticalOscillation;
  cHCOsc = swing * amount * chestHorizontalCounterRotation;
  const float chestDamp = yDampChest * bodyDampingProperties.chestDampAmount;
  chestIKTarget->setLocalPosition(chestOffset + Vec3(centered * distanceToAlignment - 0.001f * cHCOsc,
                                                     chestDamp - 0.001f * cVOsc, clampLoHi(-chestDamp, 0.0f, 1.0f)));
  // The targets are rig objects: the rig's own world write (through the conjugate of the parent's
  // rotation) places them, as it does the bones.
  engine::setWorldRotation(
      *chestIKTarget,
      engine::fromEuler(bikeEuler.x + initialChestRotationX - yDampChest * bodyDampingProperties.chestCurveIn,
                        bikeEuler.y + twist - 0.1f * sway * chestMovementAggression, bike.turnLeanAmount - sway));
  // 6. Hips.
  hVOsc = bob * amount * hipVerticalOscillation;
  hHCOsc = swing * amount * hipHorizontalCounterRotation;
  hipIKTarget->setLocalPosition(hipOffset + Vec3(distanceToAlignment * centered - 0.001f * hHCOsc,
                                                 yDampHip * bodyDampingProperties.hipDampAmount - 0.001f * hVOsc,
                                                 0.0f));
  engine::setWorldRotation(*hipIKTarget, engine::fromEuler(bikeEuler.x + initialHipRotationX, bikeEuler.y - twist,
                                                           bike.turnLeanAmount + 0.1f * sway * hipMovementAggression));
  // 7. Head; its orientation is left to the aim constraint.
  headIKTarget->setLocalPosition(headOffset + Vec3(animatedNoise * pickUp + 1.5f * bike.customLeanAxis,
                                                   animatedNoise + 1.0f - 1.5f * pickUp, 3.0f * animatedNoise));
  // 8. Hip bob adaptation to the pitch, used from the next frame on.
  xCycleAngle = fmod360(bikeEuler.x + 180.0f);
  if (xCycleAngle < 0.0f) xCycleAngle += 360.0f;
  xCycleAngle -= 180.0f;
  hipVerticalOscillation = clampLoHi(initialHipVerticalOscillation - xCycleAngle, initialHipVerticalOscillation,
                                     1.5f * initialHipVerticalOscillation);
}
