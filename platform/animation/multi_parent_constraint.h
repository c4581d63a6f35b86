// Multi-parent: moves and turns an object as if it were the child of its sources, each source
// carrying the object with the offset it had from that source in the rest pose (when the
// animator first ran). Several sources blend by their weights: positions by a weighted mean,
// rotations by a normalised weighted sum.
//
// Limitations: scale is not carried; sources whose rotations are far apart blend poorly.
#pragma once

#include <vector>

#include "platform/animation/rig_constraint.h"
#include "platform/math/types.h"

namespace engine {

class MultiParentConstraint final : public RigConstraint {
 public:
  // --- Set in the editor ---
  Ref<Transform> constrainedObject;
  std::vector<WeightedTransform> sources;

  // The first source's object, or nullptr when there are none.
  Transform* firstSource() const;

  void drivenBones(std::vector<Transform*>& out) const override;
  void bindRestPose() override;
  void evaluate() override;

 private:
  struct Offset {
    Vec3 position{0.0f};                    // in the source's axes (m)
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // relative to the source
  };
  std::vector<Offset> offsets_;  // one per source, from the rest pose
};

}  // namespace engine
