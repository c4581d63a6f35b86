#include "platform/animation/multi_aim_constraint.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "platform/animation/world_pose.h"
#include "platform/math/angles.h"
#include "platform/math/slerp.h"
#include "platform/math/unit_length.h"
#include "platform/math/vectors.h"

namespace engine {

Transform* MultiAimConstraint::firstSource() const { return sources.empty() ? nullptr : sources.front().object.get(); }

void MultiAimConstraint::drivenBones(std::vector<Transform*>& out) const {
  if (constrainedObject) out.push_back(constrainedObject.get());
}

// The direction to aim at: `direction` when its yaw and pitch in the animated pose's axes (aim,
// up, side) lie within the limits, else the direction with both clamped to them. Symmetric limits
// under 90 degrees are checked with one tangent, in squares; the angles are only computed when one
// is out.
Vec3 MultiAimConstraint::limitedGoal(const Vec3& direction, const Vec3& aim, const Vec3& up, const Vec3& side) const {
  const float lo = std::min(limits.x, limits.y), hi = std::max(limits.x, limits.y);
  if (lo <= -180.0f && hi >= 180.0f) return direction;
  const float along = glm::dot(direction, aim), across = glm::dot(direction, side), rise = glm::dot(direction, up);
  const float flat2 = across * across + along * along;
  if (lo == -hi && hi < 90.0f && along > 0.0f) {
    if (reachLimit_ != hi) {
      reach_ = std::tan(hi * kDegToRad);
      reachLimit_ = hi;
    }
    if (std::abs(across) <= along * reach_ && rise * rise <= flat2 * (reach_ * reach_)) return direction;
  }
  const float yaw = std::clamp(std::atan2(across, along) * kRadToDeg, lo, hi) * kDegToRad;
  const float pitch = std::clamp(std::atan2(rise, std::sqrt(flat2)) * kRadToDeg, lo, hi) * kDegToRad;
  const Vec3 horizontal = aim * std::cos(yaw) + side * std::sin(yaw);
  return normalizeOrZero(horizontal * std::cos(pitch) + up * std::sin(pitch));
}

namespace {

// The part of `v` across the unit vector `unit`.
Vec3 acrossUnit(const Vec3& v, const Vec3& unit) { return v - unit * glm::dot(v, unit); }

}  // namespace

void MultiAimConstraint::evaluate() {
  Transform& bone = *constrainedObject;
  const Vec3 origin = bone.position();
  // The weighted mean of the directions to the sources. With one source (the rider's head has one)
  // that is its direction, already unit, unless its weight is too small to aim by.
  Vec3 direction{0.0f}, only{0.0f};
  int counted = 0;
  for (const WeightedTransform& source : sources) {
    if (!(source.weight > 0.0f && source.object)) continue;
    only = unitOrZero(source.object->position() - origin);
    direction += only * source.weight;
    ++counted;
  }
  direction = counted == 1 && glm::dot(direction, direction) >= kNormalizeEpsilon * kNormalizeEpsilon
                  ? only
                  : unitOrZero(direction);
  const Quat animated = bone.rotation();
  const Vec3 aim = animated * unitOrZero(aimAxis);
  if (direction == Vec3(0.0f) || aim == Vec3(0.0f)) return;

  // The turn in the animated pose's own yaw and pitch, limited, then rebuilt as a direction.
  Vec3 up = unitOrZero(acrossUnit(animated * (upAxis == Vec3(0.0f) ? kUp : upAxis), aim));
  if (up == Vec3(0.0f)) up = unitOrZero(acrossUnit(kUp, aim));
  const Vec3 side = glm::cross(up, aim);
  const Vec3 goal = limitedGoal(direction, aim, up, side);

  Quat aimed = glm::rotation(aim, goal) * animated;
  if (upAxis != Vec3(0.0f)) {
    const Vec3 boneUp = acrossUnit(aimed * upAxis, goal);
    const Vec3 wantedUp = acrossUnit(worldUp, goal);
    // Both lie across the aim, so the shortest turn between them is a twist about it.
    const float boneUp2 = glm::dot(boneUp, boneUp), wantedUp2 = glm::dot(wantedUp, wantedUp);
    if (boneUp2 > 1e-8f && wantedUp2 > 1e-8f)
      aimed = glm::rotation(boneUp * (1.0f / std::sqrt(boneUp2)), wantedUp * (1.0f / std::sqrt(wantedUp2))) * aimed;
  }
  aimed = renormalized(aimed);
  setWorldRotation(bone, weight() >= 1.0f ? aimed : slerp(animated, aimed, weight()));
}

}  // namespace engine
