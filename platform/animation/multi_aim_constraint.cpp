#include "platform/animation/multi_aim_constraint.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "platform/math/angles.h"
#include "platform/math/vectors.h"

namespace engine {

Transform* MultiAimConstraint::firstSource() const { return sources.empty() ? nullptr : sources.front().object.get(); }

void MultiAimConstraint::drivenBones(std::vector<Transform*>& out) const {
  if (constrainedObject) out.push_back(constrainedObject.get());
}

void MultiAimConstraint::evaluate() {
  Transform& bone = *constrainedObject;
  const Vec3 origin = bone.position();
  Vec3 direction{0.0f};
  for (const WeightedTransform& source : sources) {
    if (source.weight > 0.0f && source.object) direction += normalizeOrZero(source.object->position() - origin) * source.weight;
  }
  direction = normalizeOrZero(direction);
  const Quat animated = bone.rotation();
  const Vec3 aim = normalizeOrZero(animated * aimAxis);
  if (direction == Vec3(0.0f) || aim == Vec3(0.0f)) return;

  // The turn in the animated pose's own yaw and pitch, limited, then rebuilt as a direction.
  Vec3 up = normalizeOrZero(projectOnPlane(animated * (upAxis == Vec3(0.0f) ? kUp : upAxis), aim));
  if (up == Vec3(0.0f)) up = normalizeOrZero(projectOnPlane(kUp, aim));
  const Vec3 side = glm::cross(up, aim);
  const float lo = std::min(limits.x, limits.y), hi = std::max(limits.x, limits.y);
  const float yaw = std::clamp(std::atan2(glm::dot(direction, side), glm::dot(direction, aim)) * kRadToDeg, lo, hi);
  const float flat = std::hypot(glm::dot(direction, side), glm::dot(direction, aim));
  const float pitch = std::clamp(std::atan2(glm::dot(direction, up), flat) * kRadToDeg, lo, hi);
  const Vec3 horizontal = aim * std::cos(yaw * kDegToRad) + side * std::sin(yaw * kDegToRad);
  const Vec3 goal = normalizeOrZero(horizontal * std::cos(pitch * kDegToRad) + up * std::sin(pitch * kDegToRad));

  Quat aimed = glm::rotation(aim, goal) * animated;
  if (upAxis != Vec3(0.0f)) {
    const Vec3 boneUp = projectOnPlane(aimed * upAxis, goal);
    const Vec3 wantedUp = projectOnPlane(worldUp, goal);
    if (glm::length(boneUp) > 1e-4f && glm::length(wantedUp) > 1e-4f) {
      aimed = angleAxis(signedAngle(boneUp, wantedUp, goal), goal) * aimed;
    }
  }
  bone.setRotation(glm::slerp(animated, glm::normalize(aimed), weight()));
}

}  // namespace engine
