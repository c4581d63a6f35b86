// Planes and closest points.
#pragma once

#include "platform/math/types.h"

namespace engine {

// The plane of points p with dot(normal, p) + distance = 0; `normal` is unit length.
struct Plane {
  Vec3 normal{0.0f, 1.0f, 0.0f};  // unit normal
  float distance = 0.0f;          // signed offset along -normal of the origin's projection (m)

  Plane() = default;
  // Plane through `point` facing `normal` (normalised; a zero normal gives +y).
  Plane(const Vec3& normal, const Vec3& point);
  // Plane through three points, facing along cross(b - a, c - a).
  static Plane fromPoints(const Vec3& a, const Vec3& b, const Vec3& c);

  // Signed distance of `point` from the plane, positive on the normal's side (m).
  float signedDistance(const Vec3& point) const;
  // Closest point of the plane to `point`.
  Vec3 closestPoint(const Vec3& point) const;
  bool isOnPositiveSide(const Vec3& point) const { return signedDistance(point) > 0.0f; }
};

// Closest point to `point` on the segment from a to b.
Vec3 closestPointOnSegment(const Vec3& point, const Vec3& a, const Vec3& b);

}  // namespace engine
