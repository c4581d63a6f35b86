// The rider's animation driver. Once per frame it feeds the bike's signed forward speed into the
// animator's "Speed" parameter and watches the first clip of the animator's base layer; when the
// animation passes between "Idle", "IdleToStart" and "Reverse" it starts a routine that blends the
// left leg between its pedal IK and its idle-stance IK. It also holds the five rig objects that
// carry the rider's constraints and publishes the speed; ProceduralIKHandler reads both.
//
// An empty clip list (an animator that cannot play) reads as the clip name "": it matches no row
// of the table, so it starts nothing, and the first real clip after it starts nothing either.
#pragma once

#include <string>

#include "platform/animation/animator.h"
#include "platform/animation/two_bone_ik_constraint.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/physics/rigidbody.h"

class BicycleController;

class CyclistAnimController final : public engine::Component {
 public:
  // Signed forward speed of the bike (m/s); negative when rolling backwards. Not edited.
  float speed = 0.0f;
  // --- Set in the editor: the objects that carry the rig constraints ---
  engine::Ref<engine::GameObject> hipIK;           // multi-parent on the hips
  engine::Ref<engine::GameObject> chestIK;         // two-bone IK of the chest chain
  engine::Ref<engine::GameObject> leftFootIK;      // two-bone IK: left foot on its pedal
  engine::Ref<engine::GameObject> leftFootIdleIK;  // two-bone IK: left foot in the idle stance
  engine::Ref<engine::GameObject> headIK;          // multi-aim of the head

  // Name of the clip playing now on the base layer, and as seen in the previous frame ("" until
  // the first frame has run).
  const std::string& ClipInfoCurrent() const { return clipInfoCurrent; }
  const std::string& ClipInfoLast() const { return clipInfoLast; }

  void start() override;
  void update() override;

 private:
  engine::Routine Lfik(int offset);
  engine::Routine LfIdleik(int offset);

  engine::Ref<BicycleController> bicycleController;
  engine::Ref<engine::Animator> anim;
  // Found once at the first run: the bike's body and the two left-leg constraints.
  engine::Ref<engine::Rigidbody> bikeBody;
  engine::Ref<engine::TwoBoneIKConstraint> leftFootPedal;
  engine::Ref<engine::TwoBoneIKConstraint> leftFootIdle;
  std::string clipInfoCurrent;
  std::string clipInfoLast;
  // The animator's "Speed" parameter, looked up once per controller asset (-1: it has none).
  const engine::AnimatorController* speedController_ = nullptr;
  int speedIndex_ = -1;
};
