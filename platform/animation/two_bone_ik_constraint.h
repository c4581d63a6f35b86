// Two-bone inverse kinematics: turns a root bone and a mid bone (a thigh and a shin, an upper arm
// and a forearm) so that the tip (foot, hand) reaches the target. The chain bends in the plane it
// already bends in, turned about the root-to-target line towards the hint when one is set. A
// target out of reach stretches the chain straight towards it; one closer than the bones allow
// folds it as far as they go. The tip then takes the target's rotation by targetRotationWeight.
//
// Limitations: bone lengths are read from the current pose every frame (no stretch); a chain
// that is perfectly straight with no hint bends about an arbitrary axis.
#pragma once

#include "platform/animation/rig_constraint.h"
#include "platform/math/types.h"

namespace engine {

class TwoBoneIKConstraint final : public RigConstraint {
 public:
  // --- Set in the editor ---
  Ref<Transform> root;
  Ref<Transform> mid;
  Ref<Transform> tip;
  Ref<Transform> target;
  Ref<Transform> hint;                // optional: the mid bone bends towards it
  Vec3 targetOffset{0.0f};            // (m) in the target's axes: the point the tip reaches
  float targetRotationWeight = 1.0f;  // 0 to 1: share of the target's rotation the tip takes
  float hintWeight = 1.0f;            // 0 to 1

  void drivenBones(std::vector<Transform*>& out) const override;
  void evaluate() override;
};

}  // namespace engine
