#include "rider/cyclist_anim_controller.h"

#include <cmath>

#include "platform/animation/multi_aim_constraint.h"
#include "platform/animation/multi_parent_constraint.h"
#include "platform/animation/two_bone_ik_constraint.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"
#include "rider/rig_lookup.h"
#include "vehicle/bicycle_controller.h"

using engine::MultiAimConstraint;
using engine::MultiParentConstraint;
using engine::TwoBoneIKConstraint;

void CyclistAnimController::start() {
  // 1.-2. The one bike of the scene, and the animator beside this component.
  bicycleController = scene().findObjectOfType<BicycleController>();
  anim = getComponent<engine::Animator>();
  bikeBody = bicycleController->getComponent<engine::Rigidbody>();
  leftFootPedal = &constraintOn<TwoBoneIKConstraint>(leftFootIK);
  leftFootIdle = &constraintOn<TwoBoneIKConstraint>(leftFootIdleIK);
  // 3. The procedural weights start at 0; the idle stance keeps its editor weight.
  leftFootPedal->setWeight(0.0f);
  constraintOn<TwoBoneIKConstraint>(chestIK).setWeight(0.0f);
  constraintOn<MultiParentConstraint>(hipIK).setWeight(0.0f);
  constraintOn<MultiAimConstraint>(headIK).setWeight(0.0f);
}

void CyclistAnimController::update() {
  // 1. The forward component of the bike's velocity, in the bike's own axes.
  BicycleController& bike = *bicycleController;
  speed = bike.transform().inverseTransformDirection(bikeBody->velocity()).z;
  // 2. By index; a controller without the parameter is warned about by name.
  engine::Animator& animator = *anim;
  if (animator.controller.get() != speedController_) {
    speedController_ = animator.controller.get();
    speedIndex_ = animator.floatIndex("Speed");
  }
  if (!animator.SetFloatAt(speedIndex_, speed)) animator.SetFloat("Speed", speed);
  // 3. The first current clip; an empty list reads as no clip.
  const auto clips = anim->currentClips();
  if (clips.empty()) clipInfoCurrent.clear();
  else clipInfoCurrent.assign(clips.front().name());
  // 4. Each test on its own, in this order; every one needs the clip to have changed.
  if (clipInfoCurrent != clipInfoLast) {
    if (clipInfoCurrent == "IdleToStart" && clipInfoLast == "Idle") startRoutine(Lfik(0));
    if (clipInfoCurrent == "Idle" && clipInfoLast == "IdleToStart") startRoutine(Lfik(1));
    if (clipInfoCurrent == "Idle" && clipInfoLast == "Reverse") startRoutine(LfIdleik(0));
    if (clipInfoCurrent == "Reverse" && clipInfoLast == "Idle") startRoutine(LfIdleik(1));
    // 5.
    clipInfoLast = clipInfoCurrent;
  }
}

// The blends advance by the fixed step length once per rendered frame, whatever the frame lasted.
engine::Routine CyclistAnimController::Lfik(int offset) {
  float t1 = 0.0f;
  while (t1 <= 1.0f) {
    t1 += scene().clock().fixedDeltaTime();
    leftFootPedal->setWeight(std::abs(static_cast<float>(offset) - t1));
    leftFootIdle->setWeight(1.0f - leftFootPedal->weight());
    co_await engine::WaitFrame{};
  }
}

engine::Routine CyclistAnimController::LfIdleik(int offset) {
  float t1 = 0.0f;
  while (t1 <= 1.0f) {
    t1 += scene().clock().fixedDeltaTime();
    leftFootIdle->setWeight(std::abs(static_cast<float>(offset) - t1));
    co_await engine::WaitFrame{};
  }
}
