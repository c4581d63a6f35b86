// The rider's procedural pose. Once per frame it sets the weights of the hip, chest and head
// constraints and moves and turns their three targets, so that the body bobs twice and sways once
// per crank turn, stays over a bike that leans into a turn, pitches and turns with the bike and
// leans with the steering lean, absorbs bumps (the chest follows the front fork's height changes,
// the hips the rear gear's, damped), optionally twists and nods a little at random (Perlin noise,
// the "Experimental Visual Effects") and bobs the hips more when the bike climbs. It only reads
// the bike; the feet and hands are not its business.
//
// Random hold times come from the scene's seeded generator, so a headless run repeats. It runs at
// the default execution order after the CyclistAnimController listed before it on the rider's
// object, so it reads that frame's speed; the targets it moves are read in the animation phase.
// Limitations: near a roll of +-90 degrees the sideways shift (1.2 tan(roll)) grows without bound.
#pragma once

#include "platform/animation/multi_aim_constraint.h"
#include "platform/animation/multi_parent_constraint.h"
#include "platform/animation/two_bone_ik_constraint.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/math/types.h"
#include "rider/rider_types.h"

class BicycleController;
class CyclistAnimController;

// The noise settings.
struct NoiseProperties {
  bool useNoise = false;
  float noiseRange = 0.0f;  // targets lie in [-noiseRange/2, +noiseRange/2]
  float speedScale = 0.0f;  // 1 to 100: 1 / speedScale seconds is the shortest hold of a target
};

// The bump damping settings.
struct BodyDampingProperties {
  bool useBodyDamping = false;
  float chestDampAmount = 0.0f;  // chest height (and forward shift) per unit of damped fork drop
  float chestDampTime = 0.0f;    // easing rate of the chest damping (per second)
  float hipDampAmount = 0.0f;    // hip height per unit of damped rear-gear drop
  float hipDampTime = 0.0f;      // easing rate of the hip damping (per second)
  float chestCurveIn = 0.0f;     // chest pitch per unit of damped fork drop (degrees per unit)
};

class ProceduralIKHandler final : public engine::Component {
 public:
  // --- Set in the editor ---
  engine::Vec2 chestIKRange{0.0f};  // lower (x) and upper (y) bound of the chest weight
  engine::Vec2 hipIKRange{0.0f};
  engine::Vec2 headIKRange{0.0f};
  // Hip IK Settings. Hip bob amplitude, thousandths of a unit per unit of the bike's
  // oscillationAmount; adapted every frame to the bike's pitch.
  float hipVerticalOscillation = 0.0f;
  float hipMovementAggression = 0.0f;         // share of cycleOscillation added to the hip roll, x0.1
  float hipHorizontalCounterRotation = 0.0f;  // hip sway amplitude (thousandths of a unit)
  // Chest IK Settings.
  float chestVerticalOscillation = 0.0f;
  float chestHorizontalCounterRotation = 0.0f;
  float chestMovementAggression = 0.0f;  // share of cycleOscillation turned into chest yaw, x-0.1
  float centered = 0.0f;                 // 0 to 1: how much of the lean compensation applies
  // Experimental Visual Effects.
  NoiseProperties noiseProperties;
  BodyDampingProperties bodyDampingProperties;

  // --- Run time (read by tests and the editor's inspector) ---
  float hVOsc = 0.0f, hHCOsc = 0.0f, cHCOsc = 0.0f, cVOsc = 0.0f;
  engine::Vec3 hipOffset{0.0f}, chestOffset{0.0f}, headOffset{0.0f};
  float perlinNoise = 0.0f;    // the noise value aimed at
  float animatedNoise = 0.0f;  // the noise value applied, easing towards perlinNoise
  float snapTime = 0.0f;       // (s) since the last noise change
  float randomTime = 0.0f;     // (s) length of the current hold
  int returnToOrg = 0;         // noise changes so far
  float yCurrentPosChest = 0.0f, yLastPosChest = 0.0f, yDampChestCurrent = 0.0f, yDampChest = 0.0f;
  float yCurrentPosHip = 0.0f, yLastPosHip = 0.0f, yDampHipCurrent = 0.0f, yDampHip = 0.0f;
  float xCycleAngle = 0.0f;  // (degrees) the bike's pitch in [-180, 180)
  float initialHipVerticalOscillation = 0.0f;
  float turnAngleZ = 0.0f;  // (degrees) the bike's roll in (-180, 180]
  float distanceToAlignment = 0.0f;
  float initialChestRotationX = 0.0f;  // (degrees)
  float initialHipRotationX = 0.0f;    // (degrees)

  engine::Transform* HipIKTarget() const { return hipIKTarget.get(); }
  engine::Transform* ChestIKTarget() const { return chestIKTarget.get(); }
  engine::Transform* HeadIKTarget() const { return headIKTarget.get(); }

  void start() override;
  void update() override;

 private:
  friend void ::registerRiderTypes(engine::TypeRegistry& registry);
  void Noise(float dt);
  void BodyDamping(float dt);

  engine::Ref<BicycleController> bicycleController;
  engine::Ref<CyclistAnimController> cyclistAnimController;
  engine::Ref<engine::Transform> hipIKTarget;
  engine::Ref<engine::Transform> chestIKTarget;
  engine::Ref<engine::Transform> headIKTarget;
  // The three constraints whose weights it sets, found at the first run.
  engine::Ref<engine::TwoBoneIKConstraint> chestConstraint;
  engine::Ref<engine::MultiParentConstraint> hipConstraint;
  engine::Ref<engine::MultiAimConstraint> headConstraint;
};
