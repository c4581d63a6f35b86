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
  // An angle within the limits keeps its cosine and sine from the components; only a clamped one
  // takes a limit's.
  const float flat = std::sqrt(flat2), length = std::sqrt(flat2 + rise * rise);
  float cosYaw = 1.0f, sinYaw = 0.0f, cosPitch = 1.0f, sinPitch = 0.0f;
  if (flat > 0.0f) {
    cosYaw = along / flat;
    sinYaw = across / flat;
  }
  if (length > 0.0f) {
    cosPitch = flat / length;
    sinPitch = rise / length;
  }
  clampedCosSin(std::atan2(across, along) * kRadToDeg, lo, hi, cosYaw, sinYaw);
  clampedCosSin(std::atan2(rise, flat) * kRadToDeg, lo, hi, cosPitch, sinPitch);
  const Vec3 horizontal = aim * cosYaw + side * sinYaw;
  return normalizeOrZero(horizontal * cosPitch + up * sinPitch);
}

void MultiAimConstraint::clampedCosSin(float degrees, float lo, float hi, float& c, float& s) const {
  if (degrees >= lo && degrees <= hi) return;
  if (trigLimits_ != Vec2(lo, hi)) {
    cosLo_ = std::cos(lo * kDegToRad);
    sinLo_ = std::sin(lo * kDegToRad);
    cosHi_ = std::cos(hi * kDegToRad);
    sinHi_ = std::sin(hi * kDegToRad);
    trigLimits_ = Vec2(lo, hi);
  }
  c = degrees < lo ? cosLo_ : cosHi_;
  s = degrees < lo ? sinLo_ : sinHi_;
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
  const Quat animated = worldRotationBeforeWrite(bone);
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
