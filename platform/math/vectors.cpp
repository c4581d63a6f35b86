/*
 * Blends numbers and vectors linearly, inverts the blend and tests for finite components.
 */
#include "platform/math/vectors.h"

#include <cmath>

namespace engine {

float lerp(float a, float b, float t) { return a + (b - a) * glm::clamp(t, 0.0f, 1.0f); }

Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * glm::clamp(t, 0.0f, 1.0f); }

float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float inverseLerp(float a, float b, float value) {
  // Avoids a division by zero when the range is empty.
  if (a == b) return 0.0f;
  // Works for a falling range too: a = 20, b = 10, value = 15 gives -5 / -10 = 0.5.
  return glm::clamp((value - a) / (b - a), 0.0f, 1.0f);
}

bool isFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool isFinite(const Quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace engine
