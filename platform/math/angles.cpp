#include "platform/math/angles.h"

#include <cmath>

#include "platform/math/vectors.h"

namespace engine {

Quat fromEuler(const Vec3& degrees) { return fromEuler(degrees.x, degrees.y, degrees.z); }

Quat fromEuler(float pitch, float yaw, float roll) {
  // yaw * pitch * roll written out from the half-angle sines and cosines: the bike composes
  // several of these every fixed step.
  const float h = 0.5f * kDegToRad;
  const float cx = std::cos(pitch * h), sx = std::sin(pitch * h);
  const float cy = std::cos(yaw * h), sy = std::sin(yaw * h);
  const float cz = std::cos(roll * h), sz = std::sin(roll * h);
  return glm::normalize(Quat(cy * cx * cz + sy * sx * sz, cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz,
                             cy * cx * sz - sy * sx * cz));
}

Quat fromYaw(float yaw) {
  const float half = 0.5f * yaw * kDegToRad;
  return Quat(std::cos(half), 0.0f, std::sin(half), 0.0f);
}

Vec3 toEuler(const Quat& rotation) {
  // M = Ry * Rx * Rz; glm matrices are indexed [column][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  const float m12 = m[2][1];  // row 1, column 2 = -sin(pitch)
  const float sinPitch = glm::clamp(-m12, -1.0f, 1.0f);
  float pitch, yaw, roll;
  if (std::fabs(sinPitch) < 0.99999f) {
    pitch = std::asin(sinPitch);
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {
    pitch = sinPitch > 0.0f ? glm::half_pi<float>() : -glm::half_pi<float>();
    yaw = std::atan2(-m[0][2], m[0][0]);
    roll = 0.0f;
  }
  return {wrapAngle360(pitch * kRadToDeg), wrapAngle360(yaw * kRadToDeg), wrapAngle360(roll * kRadToDeg)};
}

Quat angleAxis(float degrees, const Vec3& axis) {
  const Vec3 unit = normalizeOrZero(axis);
  if (unit == Vec3(0.0f)) return identityRotation();
  return glm::angleAxis(degrees * kDegToRad, unit);
}

float wrapAngle360(float angle) {
  // Within one turn fmod returns the angle itself: the common case skips it with the same result.
  if (angle >= 0.0f && angle < 360.0f) return angle;
  if (angle < 0.0f && angle > -360.0f) {
    const float r = angle + 360.0f;
    return r >= 360.0f ? 0.0f : r;
  }
  if (!std::isfinite(angle)) return angle;
  float r = std::fmod(angle, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // fmod of a tiny negative number plus 360 can round to exactly 360.
  if (r >= 360.0f) r = 0.0f;
  return r;
}

float reduceAngle(float angle) {
  float r = wrapAngle360(angle);
  if (r > 180.0f) r -= 360.0f;
  return r;
}

float deltaAngle(float from, float to) { return reduceAngle(to - from); }

float angleBetween(const Vec3& a, const Vec3& b) {
  const float lengths = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (lengths < 1e-15f) return 0.0f;
  const float c = glm::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f);
  return std::acos(c) * kRadToDeg;
}

float signedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  const float unsignedAngle = angleBetween(from, to);
  const float sign = glm::dot(axis, glm::cross(from, to)) < 0.0f ? -1.0f : 1.0f;
  return unsignedAngle * sign;
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
  const Vec3 f = normalizeOrZero(forward);
  if (f == Vec3(0.0f)) return identityRotation();
  Vec3 r = glm::cross(up, f);  // left-handed: right = up x forward
  if (glm::dot(r, r) < 1e-12f) {
    // Forward parallel to up: pick any right that is perpendicular.
    r = glm::cross(std::fabs(f.y) < 0.9f ? kUp : kRight, f);
  }
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 basis;
  basis[0] = r;
  basis[1] = u;
  basis[2] = f;
  return glm::normalize(glm::quat_cast(basis));
}

}  // namespace engine
