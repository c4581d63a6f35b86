/*
 * Builds planes and finds nearest points on planes and segments, with fallbacks for degenerate
 * input; the plane's distances are in metres only while its normal has unit length.
 */
#include "platform/math/geometry.h"

#include "platform/math/vectors.h"

namespace engine {

Plane::Plane(const Vec3& n, const Vec3& point) {
  normal = normalizeOrZero(n);
  // Also reached through fromPoints when its three points lie on one line, since their cross
  // product is then zero.
  if (normal == Vec3(0.0f)) normal = kUp;
  distance = -glm::dot(normal, point);
}

Plane Plane::fromPoints(const Vec3& a, const Vec3& b, const Vec3& c) { return Plane(glm::cross(b - a, c - a), a); }

float Plane::signedDistance(const Vec3& point) const { return glm::dot(normal, point) + distance; }

Vec3 Plane::closestPoint(const Vec3& point) const { return point - normal * signedDistance(point); }

Vec3 closestPointOnSegment(const Vec3& point, const Vec3& a, const Vec3& b) {
  const Vec3 ab = b - a;
  const float lengthSq = glm::dot(ab, ab);
  if (lengthSq < 1e-12f) return a;
  // Clamping keeps the result between the ends: with a at x = 0, b at x = 10 and the point at x =
  // 15, t = 1.5 becomes 1, which gives b.
  const float t = glm::clamp(glm::dot(point - a, ab) / lengthSq, 0.0f, 1.0f);
  return a + ab * t;
}

}  // namespace engine
