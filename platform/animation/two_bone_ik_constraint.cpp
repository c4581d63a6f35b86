#include "platform/animation/two_bone_ik_constraint.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/world_pose.h"
#include "platform/math/angles.h"
#include "platform/math/slerp.h"
#include "platform/math/vectors.h"

namespace engine {

namespace {

constexpr float kEpsilon = 1e-4f;

// Cosine and sine of the angle between two directions, without a trigonometric call, from their
// squared lengths and their cross product (which the solver needs anyway).
struct CosSin {
  float c, s;
};
CosSin cosSinBetween(const Vec3& from, const Vec3& to, float fromSquared, float toSquared, const Vec3& cross) {
  const float lengths = std::sqrt(fromSquared * toSquared);
  if (lengths < 1e-12f) return {1.0f, 0.0f};
  return {std::clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f), glm::length(cross) / lengths};
}
// The angle in [0, pi] whose cosine is `c`.
CosSin fromCosine(float c) {
  c = std::clamp(c, -1.0f, 1.0f);
  return {c, std::sqrt(1.0f - c * c)};
}

// The turn about unit `axis` by the angle `to` minus the angle `from`, built from the angles'
// cosines and sines (half-angle formulas), so the hot path needs no trigonometric call.
Quat turnFromTo(CosSin from, CosSin to, const Vec3& axis) {
  const float c = std::clamp(to.c * from.c + to.s * from.s, -1.0f, 1.0f);
  const float sine = to.s * from.c - to.c * from.s;
  const float halfSin = std::copysign(std::sqrt(0.5f * (1.0f - c)), sine);
  return Quat(std::sqrt(0.5f * (1.0f + c)), axis.x * halfSin, axis.y * halfSin, axis.z * halfSin);
}

// Any unit vector perpendicular to `v`.
Vec3 perpendicular(const Vec3& v) {
  const Vec3 helper = std::abs(v.y) < 0.9f ? kUp : kRight;
  return normalizeOrZero(glm::cross(v, helper));
}

// The shortest turn that takes direction `from` to direction `to` (neither need be unit length).
Quat turnBetween(const Vec3& from, const Vec3& to) {
  const float lengths = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (lengths < 1e-12f) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
  const Vec3 axis = glm::cross(from, to);
  const float w = lengths + glm::dot(from, to);
  if (w < 1e-6f * lengths) return glm::angleAxis(3.14159265f, perpendicular(from));  // opposite
  return glm::normalize(Quat(w, axis.x, axis.y, axis.z));
}

// World position of `child` from its parent's world position. When the parent carries no scale,
// its cached world rotation (a quaternion per level) places the child, so the parent's cached
// world matrix, which the writes of another constraint may have made stale, is not rebuilt.
Vec3 childPosition(const Transform& child, const Transform& parent, const Vec3& parentPosition,
                   const Quat& parentRotation) {
  if (child.parent() != &parent || parent.lossyScale() != Vec3(1.0f)) return child.position();
  return parentPosition + parentRotation * child.localPosition();
}

// The inverse of the world rotation of `bone`'s parent (unit, so its conjugate).
Quat inverseParentRotation(const Transform& bone) {
  return bone.parent() ? glm::conjugate(bone.parent()->rotation()) : Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace

void TwoBoneIKConstraint::drivenBones(std::vector<Transform*>& out) const {
  for (const Ref<Transform>* bone : {&root, &mid, &tip}) {
    if (*bone) out.push_back(bone->get());
  }
}

// The analytic solution: law of cosines for the two joint angles in the chain's bend plane, then a
// turn of the whole chain that points it at the target, then the turn about the root-to-target
// line towards the hint. The turns are composed in world space from one read of the pose, so the
// bones' cached world matrices are rebuilt once, not after every partial write.
void TwoBoneIKConstraint::evaluate() {
  Transform& a = *root;
  Transform& b = *mid;
  Transform& c = *tip;
  const Vec3 t = target->transformPoint(targetOffset);
  const Quat rootLocal = a.localRotation(), midLocal = b.localRotation();
  const Quat aWorld = a.rotation(), bWorld = b.rotation();
  const Vec3 pa = a.position(), pb = childPosition(b, a, pa, aWorld), pc = childPosition(c, b, pb, bWorld);
  const Vec3 ab = pb - pa, cb = pc - pb, ca = pc - pa;
  const float ab2 = glm::dot(ab, ab), cb2 = glm::dot(cb, cb);
  const float lab = std::sqrt(ab2), lcb = std::sqrt(cb2);
  if (lab < kEpsilon || lcb < kEpsilon) return;
  const float lat = std::clamp(glm::length(t - pa), std::abs(lab - lcb) + kEpsilon, lab + lcb - kEpsilon);

  const Vec3 rootCross = glm::cross(ca, ab);
  const CosSin rootNow = cosSinBetween(ca, ab, glm::dot(ca, ca), ab2, rootCross);
  const CosSin midNow = cosSinBetween(-ab, cb, ab2, cb2, glm::cross(-ab, cb));
  const CosSin rootWanted = fromCosine((lab * lab + lat * lat - lcb * lcb) / (2.0f * lab * lat));
  const CosSin midWanted = fromCosine((lab * lab + lcb * lcb - lat * lat) / (2.0f * lab * lcb));
  Vec3 bendAxis = normalizeOrZero(rootCross);
  const Vec3 hintPoint = hint ? hint->position() : Vec3(0.0f);
  if (bendAxis == Vec3(0.0f) && hint) bendAxis = normalizeOrZero(glm::cross(ca, hintPoint - pa));
  if (bendAxis == Vec3(0.0f)) bendAxis = perpendicular(ca);

  // Bend both joints in their plane (turns about one axis commute), then aim the chain.
  const Quat bendRoot = turnFromTo(rootNow, rootWanted, bendAxis), bendMid = turnFromTo(midNow, midWanted, bendAxis);
  const Vec3 reached = bendRoot * (ab + bendMid * cb), wanted = t - pa;
  Quat chainTurn = turnBetween(reached, wanted) * bendRoot;
  if (hint && hintWeight > 0.0f) {
    const Vec3 line = normalizeOrZero(wanted);
    const Vec3 toMid = projectOnPlane(chainTurn * ab, line), toHint = projectOnPlane(hintPoint - pa, line);
    if (glm::length(toMid) > kEpsilon && glm::length(toHint) > kEpsilon) {
      // Both lie across the line, so the shortest turn between them is about the line.
      const Quat turn = turnBetween(toMid, toHint);
      chainTurn = (hintWeight >= 1.0f ? turn : slerp(Quat(1.0f, 0.0f, 0.0f, 0.0f), turn, std::max(hintWeight, 0.0f))) *
                  chainTurn;
    }
  }

  // In local terms: the root turns by chainTurn in the world, the mid by bendMid in the world
  // after its parents carried it. A bone's local rotation times the inverse of its world rotation
  // is the inverse of its parent's, so each takes two products.
  const float w = weight();
  const Quat rootSolved = inverseParentRotation(a) * chainTurn * aWorld;
  const Quat midSolved = inverseParentRotation(b) * bendMid * bWorld;
  a.setLocalRotation(w < 1.0f ? slerp(rootLocal, rootSolved, w) : rootSolved);
  b.setLocalRotation(w < 1.0f ? slerp(midLocal, midSolved, w) : midSolved);
  const float rotationShare = w * std::clamp(targetRotationWeight, 0.0f, 1.0f);
  if (rotationShare >= 1.0f) setWorldRotation(c, target->rotation());
  else if (rotationShare > 0.0f) setWorldRotation(c, slerp(c.rotation(), target->rotation(), rotationShare));
}

}  // namespace engine
