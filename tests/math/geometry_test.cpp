/*
 * Checks the vector, plane and segment helpers at their limits: lengths near zero, parameters
 * outside 0 to 1, and points beyond a segment's ends.
 */
#include <gtest/gtest.h>

#include "platform/math/math.h"

using namespace engine;

// The cutoff lies between lengths 0.000009 and 0.00002: below it the result is exactly zero, above
// it a unit vector.
TEST(Vectors, NormalizeLeavesTinyVectorsAsZero) {
  EXPECT_EQ(normalizeOrZero(Vec3(0.000009f, 0, 0)), Vec3(0));
  EXPECT_EQ(normalizeOrZero(Vec3(0, 0, 0)), Vec3(0));
  const Vec3 n = normalizeOrZero(Vec3(0.00002f, 0, 0));
  EXPECT_NEAR(n.x, 1.0f, 1e-5f);
}

TEST(Vectors, LerpClampsItsParameter) {
  EXPECT_FLOAT_EQ(lerp(2, 4, 0.5f), 3);
  EXPECT_FLOAT_EQ(lerp(2, 4, -1), 2);
  EXPECT_FLOAT_EQ(lerp(2, 4, 7), 4);
  EXPECT_FLOAT_EQ(lerpUnclamped(2, 4, 2), 6);
  EXPECT_EQ(lerp(Vec3(0), Vec3(2), 3.0f), Vec3(2));
}

TEST(Plane, DistanceAndClosestPoint) {
  // The normal has length 2 and must be normalized: height 4 over a plane at height 1 is 3, not 6.
  const Plane ground(Vec3(0, 2, 0), Vec3(5, 1, -3));
  EXPECT_FLOAT_EQ(ground.signedDistance(Vec3(0, 4, 0)), 3);
  EXPECT_FLOAT_EQ(ground.signedDistance(Vec3(9, -1, 9)), -2);
  EXPECT_EQ(ground.closestPoint(Vec3(7, 8, 9)), Vec3(7, 1, 9));
  // These points span the plane x = y, so (3, -2, 5) lands on (0.5, 0.5, 5).
  const Plane tilted = Plane::fromPoints(Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(1, 1, 0));
  EXPECT_NEAR(tilted.signedDistance(tilted.closestPoint(Vec3(3, -2, 5))), 0.0f, 1e-5f);
}

TEST(Segment, ClosestPointClampsToTheEnds) {
  EXPECT_EQ(closestPointOnSegment(Vec3(5, 1, 0), Vec3(0), Vec3(10, 0, 0)), Vec3(5, 0, 0));
  EXPECT_EQ(closestPointOnSegment(Vec3(-5, 1, 0), Vec3(0), Vec3(10, 0, 0)), Vec3(0));
  // A segment whose ends coincide has length zero; its single point is the answer.
  EXPECT_EQ(closestPointOnSegment(Vec3(1, 1, 1), Vec3(2), Vec3(2)), Vec3(2));
}
