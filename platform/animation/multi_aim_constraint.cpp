#include "platform/animation/multi_aim_constraint.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "platform/animation/world_pose.h"
#include "platform/math/angles.h"
#include "platform/math/slerp.h"
#include "platform/math/vectors.h"

namespace engine {

Transform* MultiAimConstraint::firstSource() const { return sources.empty() ? nullptr : sources.front().object.get(); }

void MultiAimConstraint::drivenBones(std::vector<Transform*>& out) const {
  if (constrainedObject) out.push_back(constrainedObject.get());
}

// The direction to aim at: `direction` when its yaw and pitch in the animated pose's axes (aim,
// up, side) lie within the limits, else the direction with both clamped to them. Symmetric limits
// under 90 degrees are checked with one tangent; the angles are only computed when one is out.
Vec3 MultiAimConstraint::limitedGoal(const Vec3& direction, const Vec3& aim, const Vec3& up, const Vec3& side) const {
  const float lo = std::min(limits.x, limits.y), hi = std::max(limits.x, limits.y);
  const float along = glm::dot(direction, aim), across = glm::dot(direction, side), rise = glm::dot(direction, up);
  const float flat = std::sqrt(across * across + along * along);
  if (lo <= -180.0f && hi >= 180.0f) return direction;
  if (lo == -hi && hi < 90.0f && along > 0.0f) {
    if (reachLimit_ != hi) {
      reach_ = std::tan(hi * kDegToRad);
      reachLimit_ = hi;
    }
    if (std::abs(across) <= along * reach_ && std::abs(rise) <= flat * reach_) return direction;
  }
  const float yaw = std::clamp(std::atan2(across, along) * kRadToDeg, lo, hi) * kDegToRad;
  const float pitch = std::clamp(std::atan2(rise, flat) * kRadToDeg, lo, hi) * kDegToRad;
  const Vec3 horizontal = aim * std::cos(yaw) + side * std::sin(yaw);
  return normalizeOrZero(horizontal * std::cos(pitch) + up * std::sin(pitch));
}

void MultiAimConstraint::evaluate() {
  Transform& bone = *constrainedObject;
  const Vec3 origin = bone.position();
  Vec3 direction{0.0f};
  for (const WeightedTransform& source : sources) {
    if (source.weight > 0.0f && source.object)
      direction += normalizeOrZero(source.object->position() - origin) * source.weight;
  }
  direction = normalizeOrZero(direction);
  const Quat animated = bone.rotation();
  const Vec3 aim = normalizeOrZero(animated * aimAxis);
  if (direction == Vec3(0.0f) || aim == Vec3(0.0f)) return;

  // The turn in the animated pose's own yaw and pitch, limited, then rebuilt as a direction.
  Vec3 up = normalizeOrZero(projectOnPlane(animated * (upAxis == Vec3(0.0f) ? kUp : upAxis), aim));
  if (up == Vec3(0.0f)) up = normalizeOrZero(projectOnPlane(kUp, aim));
  const Vec3 side = glm::cross(up, aim);
  const Vec3 goal = limitedGoal(direction, aim, up, side);

  Quat aimed = glm::rotation(aim, goal) * animated;
  if (upAxis != Vec3(0.0f)) {
    const Vec3 boneUp = projectOnPlane(aimed * upAxis, goal);
    const Vec3 wantedUp = projectOnPlane(worldUp, goal);
    // Both lie across the aim, so the shortest turn between them is a twist about it.
    const float boneUpLength = glm::length(boneUp), wantedUpLength = glm::length(wantedUp);
    if (boneUpLength > 1e-4f && wantedUpLength > 1e-4f)
      aimed = glm::rotation(boneUp / boneUpLength, wantedUp / wantedUpLength) * aimed;
  }
  aimed = glm::normalize(aimed);
  setWorldRotation(bone, weight() >= 1.0f ? aimed : slerp(animated, aimed, weight()));
}

}  // namespace engine
