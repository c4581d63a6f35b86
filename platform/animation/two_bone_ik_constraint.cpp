#include "platform/animation/two_bone_ik_constraint.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/world_pose.h"
#include "platform/math/angles.h"
#include "platform/math/slerp.h"
#include "platform/math/unit_length.h"
#include "platform/math/vectors.h"

namespace engine {

namespace {

constexpr float kEpsilon = 1e-4f;

// The solver's small helpers below are forced inline: called, their vector and quaternion
// arguments and results go through the stack, and the reloads of values just stored in pieces
// stall on store forwarding, which cost more time than the helpers' own arithmetic.

struct CosSin {
  float c, s;
};
// The angle in [0, pi] whose cosine is `c`.
[[gnu::always_inline]] inline CosSin fromCosine(float c) {
  c = std::clamp(c, -1.0f, 1.0f);
  return {c, std::sqrt(1.0f - c * c)};
}

// The turn about unit `axis` by the angle `to` minus the angle `from`, built from the angles'
// cosines and sines (half-angle formulas), so the hot path needs no trigonometric call.
[[gnu::always_inline]] inline Quat turnFromTo(CosSin from, CosSin to, const Vec3& axis) {
  const float c = std::clamp(to.c * from.c + to.s * from.s, -1.0f, 1.0f);
  const float sine = to.s * from.c - to.c * from.s;
  const float halfSin = std::copysign(std::sqrt(0.5f * (1.0f - c)), sine);
  return Quat(std::sqrt(0.5f * (1.0f + c)), axis.x * halfSin, axis.y * halfSin, axis.z * halfSin);
}

// A unit vector perpendicular to `v`, of any length: the helper axis is chosen by the direction
// of `v`, so a short vector along the up axis still gets one.
Vec3 perpendicular(const Vec3& v) {
  const Vec3 axis = glm::cross(v, std::abs(v.y) < 0.9f * glm::length(v) ? kUp : kRight);
  const float length = glm::length(axis);
  return length > 0.0f ? axis / length : kRight;
}

// The shortest turn that takes direction `from` to direction `to`, given the product of their
// lengths (the solver knows it, which spares a square root). Opposite directions take half a turn
// about `aboutIfOpposite` when given (a vector across both, of any length), else about a
// perpendicular of `from`.
[[gnu::always_inline]] inline Quat turnBetween(const Vec3& from, const Vec3& to, float lengths,
                                               const Vec3* aboutIfOpposite = nullptr) {
  if (lengths < 1e-12f) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
  const Vec3 axis = glm::cross(from, to);
  const float w = lengths + glm::dot(from, to);
  if (w < 1e-6f * lengths)
    return glm::angleAxis(3.14159265f, aboutIfOpposite ? glm::normalize(*aboutIfOpposite) : perpendicular(from));
  return glm::normalize(Quat(w, axis.x, axis.y, axis.z));
}

// World position of `child` from its parent's world position. When the parent carries no scale,
// its world rotation (a quaternion per level) places the child, so the parent's cached world
// matrix, which the writes of another constraint may have made stale, is not rebuilt.
[[gnu::always_inline]] inline Vec3 childPosition(const Transform& child, const Transform& parent,
                                                 const Vec3& parentPosition, const Quat& parentRotation,
                                                 const Vec3& parentScale) {
  if (child.parent() != &parent || parentScale != Vec3(1.0f)) return child.position();
  return parentPosition + parentRotation * child.localPosition();
}

// World rotation and scale of a bone of the chain, the solver's own product of its parent's and
// its local ones. Caching them would be wasted: the solver's writes make them stale at once.
struct WorldTurn {
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 scale{1.0f};
};
[[gnu::always_inline]] inline WorldTurn worldTurn(const Transform& bone, const WorldTurn& parent) {
  return {renormalized(parent.rotation * bone.localRotation()), parent.scale * bone.localScale()};
}
// The same from the bone's parent's cached values (the identity above a root).
[[gnu::always_inline]] inline WorldTurn worldTurn(const Transform& bone) {
  const Transform* parent = bone.parent();
  return worldTurn(bone, parent ? WorldTurn{parent->rotation(), parent->lossyScale()} : WorldTurn{});
}

// The chain as the animation left it, measured once: the solver reuses every length, so each
// square root and division is taken once.
struct Chain {
  Vec3 ab, cb, ca;  // root to mid, mid to tip, root to tip
  Vec3 toTarget;    // root to target
  float ab2 = 0.0f, cb2 = 0.0f, lab = 0.0f, lcb = 0.0f;
  float target2 = 0.0f, reach = 0.0f;  // |toTarget| squared and itself
  float lat = 0.0f;                    // the distance to the target, held within the chain's reach
};

// The bends of the root and of the mid joint about one axis, in the chain's plane, that make the
// chain as long as `lat` (law of cosines). The angles now come from dot and cross products over
// the lengths' products; the plane's normal is the root's cross product, normalised.
struct Bend {
  Quat root, mid;
};
Bend bendToReach(const Chain& k, const Vec3& hintFromRoot, bool hasHint) {
  const Vec3 rootCross = glm::cross(k.ca, k.ab);
  const float rootCrossLength = glm::length(rootCross);
  const float rootLengths = std::sqrt(glm::dot(k.ca, k.ca) * k.ab2);
  CosSin rootNow{1.0f, 0.0f};
  if (rootLengths >= 1e-12f) {
    const float inverse = 1.0f / rootLengths;
    rootNow = {std::clamp(glm::dot(k.ca, k.ab) * inverse, -1.0f, 1.0f), rootCrossLength * inverse};
  }
  // Both bones are longer than kEpsilon, so their lengths' product is safe to divide by.
  const float midInverse = 1.0f / (k.lab * k.lcb);
  const CosSin midNow{std::clamp(-glm::dot(k.ab, k.cb) * midInverse, -1.0f, 1.0f),
                      glm::length(glm::cross(k.ab, k.cb)) * midInverse};
  const float lat2 = k.lat * k.lat;
  const CosSin rootWanted = fromCosine((k.ab2 + lat2 - k.cb2) / (2.0f * k.lab * k.lat));
  const CosSin midWanted = fromCosine((k.ab2 + k.cb2 - lat2) * 0.5f * midInverse);
  Vec3 bendAxis = rootCrossLength < kNormalizeEpsilon ? Vec3(0.0f) : rootCross * (1.0f / rootCrossLength);
  if (bendAxis == Vec3(0.0f) && hasHint) bendAxis = unitOrZero(glm::cross(k.ca, hintFromRoot));
  if (bendAxis == Vec3(0.0f)) bendAxis = perpendicular(k.ca);
  return {turnFromTo(rootNow, rootWanted, bendAxis), turnFromTo(midNow, midWanted, bendAxis)};
}

// The world turn of the root: the bend, then the turn that points the bent chain at the target,
// then (with a hint) the turn about the root-to-target line that brings the mid joint towards the
// hint. The bent chain is `lat` long, so the first turn's lengths are known.
Quat chainTurn(const Chain& k, const Bend& bend, const Vec3* hintFromRoot, float hintWeight) {
  const Vec3 reached = bend.root * (k.ab + bend.mid * k.cb);
  const Quat aimed = turnBetween(reached, k.toTarget, k.lat * k.reach) * bend.root;
  if (!hintFromRoot || !(hintWeight > 0.0f)) return aimed;
  // The mid joint and the hint as seen across the line (projected on the plane normal to it).
  Vec3 toMid = aimed * k.ab, toHint = *hintFromRoot;
  const bool hasLine = k.reach >= kNormalizeEpsilon;
  if (hasLine) {
    const float inverse = 1.0f / k.target2;
    toMid -= k.toTarget * (glm::dot(toMid, k.toTarget) * inverse);
    toHint -= k.toTarget * (glm::dot(toHint, k.toTarget) * inverse);
  }
  const float mid2 = glm::dot(toMid, toMid), hint2 = glm::dot(toHint, toHint);
  if (!(mid2 > kEpsilon * kEpsilon && hint2 > kEpsilon * kEpsilon)) return aimed;
  // Both lie across the line, so the shortest turn between them is about the line, a half turn
  // about it when they are opposite (any other axis would swing the tip off the target).
  const Quat turn = turnBetween(toMid, toHint, std::sqrt(mid2 * hint2), hasLine ? &k.toTarget : nullptr);
  return (hintWeight >= 1.0f ? turn : slerp(Quat(1.0f, 0.0f, 0.0f, 0.0f), turn, hintWeight)) * aimed;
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
  const WorldTurn above = a.parent() ? WorldTurn{a.parent()->rotation(), a.parent()->lossyScale()} : WorldTurn{};
  const WorldTurn aTurn = worldTurn(a, above), bTurn = b.parent() == &a ? worldTurn(b, aTurn) : worldTurn(b);
  const Quat aWorld = aTurn.rotation, bWorld = bTurn.rotation;
  const Vec3 pa = a.position(), pb = childPosition(b, a, pa, aWorld, aTurn.scale),
             pc = childPosition(c, b, pb, bWorld, bTurn.scale);
  Chain k;
  k.ab = pb - pa;
  k.cb = pc - pb;
  k.ca = pc - pa;
  k.ab2 = glm::dot(k.ab, k.ab);
  k.cb2 = glm::dot(k.cb, k.cb);
  k.lab = std::sqrt(k.ab2);
  k.lcb = std::sqrt(k.cb2);
  if (k.lab < kEpsilon || k.lcb < kEpsilon) return;
  k.toTarget = t - pa;
  k.target2 = glm::dot(k.toTarget, k.toTarget);
  k.reach = std::sqrt(k.target2);
  k.lat = std::clamp(k.reach, std::abs(k.lab - k.lcb) + kEpsilon, k.lab + k.lcb - kEpsilon);
  const bool hasHint = static_cast<bool>(hint);
  const Vec3 hintFromRoot = hasHint ? hint->position() - pa : Vec3(0.0f);
  const Bend bend = bendToReach(k, hintFromRoot, hasHint);
  const Quat turn = chainTurn(k, bend, hasHint ? &hintFromRoot : nullptr, hintWeight);

  // In local terms: the root turns by `turn` in the world, the mid by its bend in the world after
  // its parents carried it. A bone's local rotation times the inverse of its world rotation is the
  // inverse of its parent's, so each takes two products (of unit quaternions: a Newton step keeps
  // them unit).
  const float w = weight();
  const Transform* bParent = b.parent();
  const Quat midParent = bParent == &a ? aWorld : bParent ? bParent->rotation() : Quat(1.0f, 0.0f, 0.0f, 0.0f);
  const Quat rootSolved = renormalized(glm::conjugate(above.rotation) * turn * aWorld);
  const Quat midSolved = renormalized(glm::conjugate(midParent) * bend.mid * bWorld);
  a.setLocalUnitRotation(w < 1.0f ? slerp(rootLocal, rootSolved, w) : rootSolved);
  b.setLocalUnitRotation(w < 1.0f ? slerp(midLocal, midSolved, w) : midSolved);
  const float rotationShare = w * std::clamp(targetRotationWeight, 0.0f, 1.0f);
  if (rotationShare >= 1.0f) setWorldRotation(c, target->rotation());
  else if (rotationShare > 0.0f) setWorldRotation(c, slerp(c.rotation(), target->rotation(), rotationShare));
}

}  // namespace engine
