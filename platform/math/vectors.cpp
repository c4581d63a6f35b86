#include "platform/math/vectors.h"

#include <cmath>

namespace engine {

Vec3 normalizeOrZero(const Vec3& v) {
  const float length = glm::length(v);
  return length < kNormalizeEpsilon ? Vec3(0.0f) : v / length;
}

float lerp(float a, float b, float t) { return a + (b - a) * glm::clamp(t, 0.0f, 1.0f); }

Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * glm::clamp(t, 0.0f, 1.0f); }

float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float inverseLerp(float a, float b, float value) {
  if (a == b) return 0.0f;
  return glm::clamp((value - a) / (b - a), 0.0f, 1.0f);
}

Vec3 projectOnPlane(const Vec3& v, const Vec3& normal) { return v - project(v, normal); }

Vec3 project(const Vec3& v, const Vec3& onto) {
  const float lengthSq = glm::dot(onto, onto);
  if (lengthSq < 1e-15f) return Vec3(0.0f);
  return onto * (glm::dot(v, onto) / lengthSq);
}

bool isFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool isFinite(const Quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace engine
