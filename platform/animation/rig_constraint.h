// Base of the rig constraints: components that pose bones on top of the animation. The Animator
// whose object is an ancestor of a constraint's object evaluates it, after sampling its clips, in
// the animation phase of the frame; constraints run in hierarchy order, so one may follow another
// (a target that follows a part of the bike, then the limb that reaches for that target).
//
// Every frame the bones a constraint drives are put back to their rest pose (as placed, when the
// animator first ran) before the clips are sampled, so a weight below 1 blends between the
// animation and the solution instead of creeping towards the solution over frames.
//
// Limitations: a constraint outside any animator's hierarchy never runs; a disabled animator runs
// none of its constraints (a ragdoll is then free of them).
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace engine {

class RigConstraint : public Component {
 public:
  // How much of the solution is applied, 0 (none) to 1 (all). Values outside are clamped on
  // write; a value that is not a number counts as 0.
  float weight() const { return weight_; }
  void setWeight(float weight);

  // The bones this constraint writes, for the animator's reset to the rest pose.
  virtual void drivenBones(std::vector<Transform*>& out) const = 0;
  // Captures what the constraint keeps from the rest pose (offsets); called once by the animator
  // before its first evaluation.
  virtual void bindRestPose() {}
  // Solves and applies the constraint at its weight; skipped by the animator at weight 0.
  virtual void evaluate() = 0;

 private:
  float weight_ = 1.0f;
};

// A source object of a multi-source constraint with its share of the result.
struct WeightedTransform {
  Ref<Transform> object;
  float weight = 1.0f;  // 0 to 1; shares are normalised by their sum
};

}  // namespace engine
