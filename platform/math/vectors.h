// Vector helpers with the engine's rules for degenerate input.
#pragma once

#include "platform/math/types.h"

namespace engine {

// Vectors shorter than this normalise to zero instead of to a noisy unit vector.
inline constexpr float kNormalizeEpsilon = 0.00001f;

// Unit vector along `v`, or the zero vector when |v| < 0.00001. Inline with the projections below:
// the rig constraints call them a few dozen times a frame.
inline Vec3 normalizeOrZero(const Vec3& v) {
  const float length = glm::length(v);
  return length < kNormalizeEpsilon ? Vec3(0.0f) : v / length;
}

// a + (b - a) * t with t clamped to [0, 1].
float lerp(float a, float b, float t);
Vec3 lerp(const Vec3& a, const Vec3& b, float t);

// a + (b - a) * t without clamping.
float lerpUnclamped(float a, float b, float t);

// Inverse of lerp: where `value` lies between a and b, clamped to [0, 1]; 0 when a == b.
float inverseLerp(float a, float b, float value);

// Part of `v` along `onto`; zero when `onto` is (near) zero.
inline Vec3 project(const Vec3& v, const Vec3& onto) {
  const float lengthSq = glm::dot(onto, onto);
  if (lengthSq < 1e-15f) return Vec3(0.0f);
  return onto * (glm::dot(v, onto) / lengthSq);
}

// Part of `v` perpendicular to `normal` (normal need not be unit length).
inline Vec3 projectOnPlane(const Vec3& v, const Vec3& normal) { return v - project(v, normal); }

// True when every component is finite.
bool isFinite(const Vec3& v);
bool isFinite(const Quat& q);

}  // namespace engine
