// The camera path's curve: through its points, and its nearest position on straight and bent
// paths, at the ends, across a loop's seam and with a search that starts far from the answer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/paths/spline.h"

namespace {

using engine::CatmullRomSpline;
using engine::Vec3;

// n points along x, `spacing` apart.
CatmullRomSpline straight(int n, float spacing = 10.0f) {
  std::vector<Vec3> points;
  for (int i = 0; i < n; ++i) points.emplace_back(spacing * static_cast<float>(i), 0.0f, 0.0f);
  return CatmullRomSpline(points, false);
}

// Eight points on a circle of radius 10, unevenly spaced so the curve is not a plain circle.
CatmullRomSpline ring() {
  const float degrees[] = {0, 40, 95, 130, 180, 230, 280, 320};
  std::vector<Vec3> points;
  for (float d : degrees) {
    const float a = d * 3.14159265f / 180.0f;
    points.emplace_back(10.0f * std::cos(a), 0.0f, 10.0f * std::sin(a));
  }
  return CatmullRomSpline(points, true);
}

// The nearest position by brute force: the curve sampled very finely.
float bruteForceClosest(const CatmullRomSpline& s, const Vec3& target) {
  float best = 0.0f;
  float bestDistance = std::numeric_limits<float>::infinity();
  const int samples = 20000;
  for (int i = 0; i <= samples; ++i) {
    const float p = s.maxPosition() * static_cast<float>(i) / samples;
    const float d = glm::length(s.pointAt(p) - target);
    if (d < bestDistance) {
      bestDistance = d;
      best = p;
    }
  }
  return best;
}

TEST(CatmullRomSpline, PassesThroughEveryPointAndRunsStraightAlongEvenlySpacedOnes) {
  const CatmullRomSpline r = ring();
  for (std::size_t i = 0; i < r.points().size(); ++i) {
    const Vec3 at = r.pointAt(static_cast<float>(i));
    EXPECT_NEAR(glm::length(at - r.points()[i]), 0.0f, 1e-4f) << "point " << i;
  }
  EXPECT_NEAR(glm::length(r.pointAt(8.0f) - r.points()[0]), 0.0f, 1e-4f);  // the loop closes
  const CatmullRomSpline line = straight(4);
  for (float p : {0.25f, 0.5f, 1.5f, 2.9f}) EXPECT_NEAR(line.pointAt(p).x, 10.0f * p, 1e-4f) << p;
  EXPECT_EQ(line.pointAt(1.5f).y, 0.0f);
}

TEST(CatmullRomSpline, ClosestPositionOnAStraightPath) {
  const CatmullRomSpline line = straight(4);
  struct Row {
    Vec3 target;
    float expected;
  };
  const Row rows[] = {{{17, 5, 0}, 1.7f}, {{17, -5, 3}, 1.7f}, {{0.4f, 2, 0}, 0.04f}, {{20, 9, 0}, 2.0f}};
  for (const Row& row : rows) {
    EXPECT_NEAR(line.closestPosition(row.target, 0, 10, 5), row.expected, 1e-3f) << row.target.x;
  }
}

TEST(CatmullRomSpline, ClosestPositionOnACurvedPathMatchesAFineSearch) {
  const CatmullRomSpline r = ring();
  for (float degrees : {10.0f, 77.0f, 161.0f, 250.0f, 333.0f}) {
    const float a = degrees * 3.14159265f / 180.0f;
    for (float radius : {4.0f, 13.0f}) {
      const Vec3 target(radius * std::cos(a), 2.0f, radius * std::sin(a));
      const float found = r.closestPosition(target, 0, -1, 5);
      const float expected = bruteForceClosest(r, target);
      // Compare the distances: on a curve two positions can be almost equally near.
      EXPECT_NEAR(glm::length(r.pointAt(found) - target), glm::length(r.pointAt(expected) - target), 1e-3f)
          << degrees << " deg, radius " << radius;
      EXPECT_NEAR(found, expected, 0.02f) << degrees << " deg, radius " << radius;
    }
  }
}

TEST(CatmullRomSpline, PastAnEndTheClosestPositionIsThatEnd) {
  const CatmullRomSpline line = straight(4);
  EXPECT_EQ(line.closestPosition(Vec3(55, 3, 0), 0, 10, 5), 3.0f);
  EXPECT_EQ(line.closestPosition(Vec3(-20, -3, 1), 2, 10, 5), 0.0f);
  EXPECT_EQ(line.pointAt(3.0f), Vec3(30, 0, 0));
  EXPECT_EQ(line.pointAt(7.5f), Vec3(30, 0, 0));  // positions beyond the end are clamped
  EXPECT_EQ(line.pointAt(-1.0f), Vec3(0, 0, 0));
}

TEST(CatmullRomSpline, ASearchFarFromTheAnswerFindsTheNearestWithinItsReach) {
  const CatmullRomSpline line = straight(31);  // 30 segments, 0..300 m
  const Vec3 target(285, 4, 0);                // at position 28.5
  // From segment 0, ten segments either side reach position 11 at most: the best there is its edge.
  EXPECT_NEAR(line.closestPosition(target, 0, 10, 5), 11.0f, 1e-3f);
  EXPECT_NEAR(line.closestPosition(target, 25, 10, 5), 28.5f, 1e-3f);
  EXPECT_NEAR(line.closestPosition(target, 0, -1, 5), 28.5f, 1e-3f);  // a negative radius: everywhere
  // A start segment beyond the path is brought onto it (the last segment).
  EXPECT_NEAR(line.closestPosition(target, 500, 2, 5), 28.5f, 1e-3f);
  EXPECT_NEAR(line.closestPosition(target, -40, 2, 5), 3.0f, 1e-3f);
  // Too few or too many steps per segment are brought into 1..100.
  EXPECT_NEAR(line.closestPosition(target, 25, 10, 0), 28.5f, 1e-3f);
  EXPECT_NEAR(line.closestPosition(target, 25, 10, 100000), 28.5f, 1e-3f);
}

TEST(CatmullRomSpline, ALoopedSearchCrossesTheSeam) {
  const CatmullRomSpline r = ring();
  const Vec3 nearSeam = r.pointAt(7.6f) * 1.2f;
  const float found = r.closestPosition(nearSeam, 0, 1, 5);  // window 7..9, across 8 == 0
  EXPECT_NEAR(found, bruteForceClosest(r, nearSeam), 0.02f);
  EXPECT_NEAR(r.standardize(-0.5f), 7.5f, 1e-5f);
  EXPECT_NEAR(r.standardize(17.25f), 1.25f, 1e-5f);
}

TEST(CatmullRomSpline, DegeneratePathsAndInputsGiveFiniteAnswers) {
  EXPECT_EQ(CatmullRomSpline().pointAt(1.0f), Vec3(0));
  EXPECT_EQ(CatmullRomSpline().closestPosition(Vec3(1, 2, 3), 0, 10, 5), 0.0f);
  const CatmullRomSpline one({Vec3(1, 2, 3)}, false);
  EXPECT_EQ(one.pointAt(0.5f), Vec3(1, 2, 3));
  EXPECT_EQ(one.closestPosition(Vec3(9, 9, 9), 0, 10, 5), 0.0f);
  // Two points at one place make a segment that stands still, without dividing by zero.
  const CatmullRomSpline doubled({Vec3(0), Vec3(0), Vec3(10, 0, 0), Vec3(10, 0, 0)}, false);
  for (float p : {0.5f, 1.5f, 2.5f}) {
    const Vec3 at = doubled.pointAt(p);
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z)) << p;
  }
  EXPECT_NEAR(doubled.closestPosition(Vec3(4, 1, 0), 0, 10, 5), 1.4f, 0.05f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(straight(4).closestPosition(Vec3(nan, 0, 0), 2, 10, 5), 2.0f);
  EXPECT_EQ(straight(4).pointAt(nan), Vec3(0));
}

}  // namespace
