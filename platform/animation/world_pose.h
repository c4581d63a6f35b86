// World-space writes for the rig constraints, through the parent's cached world values. Cheaper
// than Transform's general setters, at the cost of rounding-level differences, which suits the
// rider's bones (the bike's own transforms keep the general ones): a world rotation is a unit
// quaternion, so its conjugate is its inverse, and a world matrix is affine, so its 3x3 part
// inverts on its own. `rotation` must be a unit quaternion (as the constraints compose them): the
// product with the conjugate is brought back to unit length by a Newton step, not normalised.
#pragma once

#include "platform/core/transform.h"
#include "platform/math/unit_length.h"

namespace engine {

// The bone's world rotation as its parent's cached one times its local rotation (a Newton step
// keeps the product unit), for a constraint about to write the bone: its own cache would be
// rebuilt only to be made stale by that write.
inline Quat worldRotationBeforeWrite(const Transform& bone) {
  const Transform* parent = bone.parent();
  return parent ? renormalized(parent->rotation() * bone.localRotation()) : bone.localRotation();
}

inline void setWorldRotation(Transform& bone, const Quat& rotation) {
  const Transform* parent = bone.parent();
  bone.setLocalUnitRotation(renormalized(parent ? glm::conjugate(parent->rotation()) * rotation : rotation));
}

inline void setWorldPosition(Transform& bone, const Vec3& position) {
  const Transform* parent = bone.parent();
  if (!parent) {
    bone.setLocalPosition(position);
    return;
  }
  const Mat4 world = parent->localToWorldMatrix();
  bone.setLocalPosition(glm::inverse(glm::mat3(world)) * (position - Vec3(world[3])));
}

}  // namespace engine
