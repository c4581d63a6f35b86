/*
 * Checks the conversions between Euler angles and quaternions and the helpers that reduce and
 * compare angles, all in degrees. Directions are tested by turning a known vector and comparing
 * the result. Rotations that went through a conversion are compared as quaternions, because one
 * rotation can be written as several Euler triples.
 */
#include <gtest/gtest.h>

#include "platform/math/math.h"

using namespace engine;

namespace {

void expectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST(Euler, YawOf90TurnsForwardToRight) { expectNear(fromEuler(0, 90, 0) * kForward, kRight); }

// A roll of 30 takes up to about (-0.5, 0.866, 0).
TEST(Euler, PositiveRollTiltsUpToTheLeft) {
  const Vec3 up = fromEuler(0, 0, 30) * kUp;
  EXPECT_LT(up.x, 0.0f);
  EXPECT_NEAR(up.y, std::cos(30 * kDegToRad), 1e-5f);
}

TEST(Euler, PositivePitchTiltsForwardDown) {
  // About x in a left-handed frame, a positive angle turns +z towards -y.
  expectNear(fromEuler(90, 0, 0) * kForward, Vec3(0, -1, 0));
}

TEST(Euler, ComposesRollThenPitchThenYaw) {
  // Three different nonzero angles, so that applying them in another order would move the vector
  // elsewhere. The rightmost factor acts first: -35 about z, then 20 about x, then 70 about y.
  const Vec3 e(20, 70, -35);
  const Vec3 v(0.3f, -1.2f, 2.0f);
  const Vec3 stepwise = angleAxis(e.y, kUp) * (angleAxis(e.x, kRight) * (angleAxis(e.z, kForward) * v));
  expectNear(fromEuler(e) * v, stepwise);
}

TEST(Euler, ReadBackIsInZeroTo360AndRoundTrips) {
  const Vec3 cases[] = {{0, 0, 0},      {0, 90, 0},  {10, 20, 30},    {-10, -20, -30},
                        {45, 270, 359}, {89, 10, 5}, {300, 179, 181}, {0, 0, -90}};
  for (const Vec3& e : cases) {
    const Vec3 back = toEuler(fromEuler(e));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    // Same rotation, whatever the representation.
    const Quat a = fromEuler(e);
    const Quat b = fromEuler(back);
    // The absolute value is needed because q and -q are the same rotation, and their dot product
    // is -1.
    EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-5f) << e.x << " " << e.y << " " << e.z;
  }
  expectNear(toEuler(fromEuler(-10, -20, -30)), Vec3(350, 340, 330), 1e-3f);
}

// With pitch at 90, yaw and roll turn about the same line, so only their combination can be
// recovered. It is read back as yaw, with roll 0.
TEST(Euler, PoleKeepsTheWholeTurnInYaw) {
  const Vec3 back = toEuler(fromEuler(90, 30, 0));
  EXPECT_NEAR(back.x, 90.0f, 1e-2f);
  EXPECT_NEAR(back.z, 0.0f, 1e-3f);
  const Quat a = fromEuler(90, 30, 0);
  EXPECT_NEAR(std::fabs(glm::dot(a, fromEuler(back))), 1.0f, 1e-4f);
}

TEST(Angles, ReductionAndShortestDifference) {
  struct Case {
    float from, to, delta;
  };
  // Results lie above -180 and up to 180, so a half turn comes out as +180 from either side: 0 to
  // -180 gives 180, and 0 to 540 does too.
  const Case cases[] = {{350, 10, 20}, {10, 350, -20}, {0, 180, 180},  {0, -180, 180},
                        {0, 540, 180}, {720, 0, 0},    {-90, 90, 180}, {45, 46.5f, 1.5f}};
  for (const Case& c : cases) EXPECT_NEAR(deltaAngle(c.from, c.to), c.delta, 1e-4f) << c.from << " -> " << c.to;
  EXPECT_FLOAT_EQ(reduceAngle(190), -170);
  EXPECT_FLOAT_EQ(wrapAngle360(-0.0001f) < 360.0f, true);
  EXPECT_FLOAT_EQ(wrapAngle360(-30), 330);
  EXPECT_FLOAT_EQ(wrapAngle360(360), 0);
}

TEST(Angles, LookRotationAndSignedAngle) {
  expectNear(lookRotation(kRight) * kForward, kRight);
  expectNear(lookRotation(Vec3(0, 0, 5)) * kUp, kUp);
  EXPECT_NEAR(signedAngle(kForward, kRight, kUp), 90.0f, 1e-4f);
  EXPECT_NEAR(signedAngle(kRight, kForward, kUp), -90.0f, 1e-4f);
  // A zero vector has no direction to look in; the result is the identity.
  EXPECT_EQ(lookRotation(Vec3(0)), identityRotation());
}
