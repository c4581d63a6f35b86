#include "platform/animation/two_bone_ik_constraint.h"

#include <algorithm>
#include <cmath>

#include "platform/math/angles.h"
#include "platform/math/vectors.h"

namespace engine {

namespace {

constexpr float kEpsilon = 1e-4f;

float angleAt(const Vec3& from, const Vec3& to) {
  const float d = glm::dot(normalizeOrZero(from), normalizeOrZero(to));
  return std::acos(std::clamp(d, -1.0f, 1.0f));
}

// Any unit vector perpendicular to `v`.
Vec3 perpendicular(const Vec3& v) {
  const Vec3 helper = std::abs(v.y) < 0.9f ? kUp : kRight;
  return normalizeOrZero(glm::cross(v, helper));
}

}  // namespace

void TwoBoneIKConstraint::drivenBones(std::vector<Transform*>& out) const {
  for (const Ref<Transform>* bone : {&root, &mid, &tip}) {
    if (*bone) out.push_back(bone->get());
  }
}

// The analytic solution: law of cosines for the two joint angles in the chain's bend plane, then a
// turn of the root that points the chain at the target, then the turn towards the hint.
void TwoBoneIKConstraint::evaluate() {
  Transform& a = *root;
  Transform& b = *mid;
  Transform& c = *tip;
  const Vec3 t = target->transformPoint(targetOffset);
  const Quat rootLocal = a.localRotation();
  const Quat midLocal = b.localRotation();

  const Vec3 pa = a.position(), pb = b.position(), pc = c.position();
  const float lab = glm::length(pb - pa), lcb = glm::length(pc - pb);
  if (lab < kEpsilon || lcb < kEpsilon) return;
  const float lat = std::clamp(glm::length(t - pa), std::abs(lab - lcb) + kEpsilon, lab + lcb - kEpsilon);

  const float acAb0 = angleAt(pc - pa, pb - pa), baBc0 = angleAt(pa - pb, pc - pb), acAt0 = angleAt(pc - pa, t - pa);
  const float acAb1 = std::acos(std::clamp((lcb * lcb - lab * lab - lat * lat) / (-2.0f * lab * lat), -1.0f, 1.0f));
  const float baBc1 = std::acos(std::clamp((lat * lat - lab * lab - lcb * lcb) / (-2.0f * lab * lcb), -1.0f, 1.0f));

  Vec3 bendAxis = normalizeOrZero(glm::cross(pc - pa, pb - pa));
  if (glm::length(bendAxis) < 0.5f && hint) bendAxis = normalizeOrZero(glm::cross(pc - pa, hint->position() - pa));
  if (glm::length(bendAxis) < 0.5f) bendAxis = perpendicular(pc - pa);
  Vec3 aimAxis = normalizeOrZero(glm::cross(pc - pa, t - pa));
  if (glm::length(aimAxis) < 0.5f) aimAxis = bendAxis;

  const Quat aWorld = a.rotation(), bWorld = b.rotation();
  const Quat r0 = glm::angleAxis(acAb1 - acAb0, glm::inverse(aWorld) * bendAxis);
  const Quat r1 = glm::angleAxis(baBc1 - baBc0, glm::inverse(bWorld) * bendAxis);
  const Quat r2 = glm::angleAxis(acAt0, glm::inverse(aWorld) * aimAxis);
  a.setLocalRotation(rootLocal * (r0 * r2));
  b.setLocalRotation(midLocal * r1);

  if (hint && hintWeight > 0.0f) {
    const Vec3 line = normalizeOrZero(t - a.position());
    const Vec3 toMid = projectOnPlane(b.position() - a.position(), line);
    const Vec3 toHint = projectOnPlane(hint->position() - a.position(), line);
    if (glm::length(toMid) > kEpsilon && glm::length(toHint) > kEpsilon) {
      const float turn = signedAngle(toMid, toHint, line) * std::clamp(hintWeight, 0.0f, 1.0f);
      a.setRotation(angleAxis(turn, line) * a.rotation());
    }
  }

  const float w = weight();
  if (w < 1.0f) {
    a.setLocalRotation(glm::slerp(rootLocal, a.localRotation(), w));
    b.setLocalRotation(glm::slerp(midLocal, b.localRotation(), w));
  }
  const float rotationShare = w * std::clamp(targetRotationWeight, 0.0f, 1.0f);
  if (rotationShare > 0.0f) c.setRotation(glm::slerp(c.rotation(), target->rotation(), rotationShare));
}

}  // namespace engine
