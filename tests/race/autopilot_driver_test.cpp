// The autopilot's judgement on small road lines, without a scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "race/autopilot_driver.h"

namespace {

using engine::Vec3;

std::vector<Vec3> straight(float length) {
  std::vector<Vec3> line;
  for (float z = 0.0f; z <= length; z += 5.0f) line.emplace_back(0.0f, 0.0f, z);
  return line;
}

// Up +z, a tight half turn of radius 6 to the right, and back down -z, 12 m to the side.
std::vector<Vec3> hairpin() {
  std::vector<Vec3> line = straight(60.0f);
  for (int i = 1; i <= 12; ++i) {
    const float a = 3.14159265f * static_cast<float>(i) / 12.0f;
    line.emplace_back(6.0f - 6.0f * std::cos(a), 0.0f, 60.0f + 6.0f * std::sin(a));
  }
  for (float z = 55.0f; z >= 0.0f; z -= 5.0f) line.emplace_back(12.0f, 0.0f, z);
  return line;
}

autopilot::Pose at(Vec3 position, Vec3 forward, float speed) {
  autopilot::Pose pose;
  pose.position = position;
  pose.forward = forward;
  pose.speed = speed;
  return pose;
}

TEST(AutopilotDriver, SteersBackTowardsTheLineAndPedalsOnAStraight) {
  struct Row {
    float x;          // bike offset from the line (m); the line runs along +z at x = 0
    float steerSign;  // expected sign of the stick
  };
  for (const Row row : {Row{0.0f, 0.0f}, Row{-2.0f, 1.0f}, Row{2.0f, -1.0f}}) {
    autopilot::Driver driver(straight(200.0f));
    const autopilot::Command c = driver.decide(at(Vec3(row.x, 0, 20), Vec3(0, 0, 1), 6.0f));
    if (row.steerSign == 0.0f) {
      EXPECT_NEAR(c.steer, 0.0f, 1e-4f);
    } else {
      EXPECT_GT(c.steer * row.steerSign, 0.05f) << "offset " << row.x;
    }
    EXPECT_TRUE(c.pedal);
    EXPECT_FALSE(c.brake);
  }
}

TEST(AutopilotDriver, SlowsDownForAHairpinAheadAndFollowsItsOwnLeg) {
  autopilot::Driver driver(hairpin());
  // Fast, 10 m before the turn: brakes and stops pedalling.
  autopilot::Command c = driver.decide(at(Vec3(0, 0, 50), Vec3(0, 0, 1), 12.0f));
  EXPECT_TRUE(c.brake);
  EXPECT_FALSE(c.pedal);
  // Slowly on the way up: the far leg (12 m to the right) is never mistaken for the way on.
  c = driver.decide(at(Vec3(0, 0, 52), Vec3(0, 0, 1), 3.0f));
  EXPECT_NEAR(driver.progress(), 52.0f, 0.5f);
  EXPECT_TRUE(c.pedal);
  // Through the turn, then on the way down.
  for (float z = 54.0f; z <= 60.0f; z += 2.0f) driver.decide(at(Vec3(0, 0, z), Vec3(0, 0, 1), 4.0f));
  driver.decide(at(Vec3(6, 0, 66), Vec3(1, 0, 0), 4.0f));
  c = driver.decide(at(Vec3(12, 0, 58), Vec3(0, 0, -1), 4.0f));
  EXPECT_GT(driver.progress(), 80.0f);
  EXPECT_NEAR(c.steer, 0.0f, 0.2f);
  EXPECT_NEAR(driver.length(), 60.0f + 3.14159265f * 6.0f + 60.0f, 0.5f);
}

// The planned speed as first written: every sample's three points found afresh by a binary search.
// The planner reuses the points and headings that samples share; its result must not differ in a
// single bit, as the autopilot's commands feed the ride.
float plannedSpeedAfresh(const std::vector<Vec3>& line, float from) {
  const autopilot::Settings settings;
  std::vector<float> lengths;
  float total = 0.0f;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (i > 0) total += std::hypot(line[i].x - line[i - 1].x, line[i].z - line[i - 1].z);
    lengths.push_back(total);
  }
  auto pointAt = [&](float distance) {
    if (distance <= 0.0f) return line.front();
    const auto it = std::lower_bound(lengths.begin(), lengths.end(), distance);
    if (it == lengths.end()) {
      const Vec3 dir = line.back() - line[line.size() - 2];
      const float len = std::max(std::hypot(dir.x, dir.z), 1e-3f);
      return line.back() + dir * ((distance - lengths.back()) / len);
    }
    const auto i = static_cast<std::size_t>(it - lengths.begin());
    if (i == 0) return line.front();
    const float span = std::max(lengths[i] - lengths[i - 1], 1e-6f);
    return line[i - 1] + (line[i] - line[i - 1]) * ((distance - lengths[i - 1]) / span);
  };
  auto heading = [](const Vec3& d) { return std::atan2(d.x, d.z); };
  constexpr float kPi = 3.14159265f;
  float speed = settings.topSpeed;
  for (float d = 0.0f; d <= settings.planDistance; d += 2.0f) {
    const float s = from + d;
    const Vec3 here = pointAt(s);
    float turn = heading(pointAt(s + 4.0f) - here) - heading(here - pointAt(s - 4.0f));
    while (turn > kPi) turn -= 2.0f * kPi;
    while (turn < -kPi) turn += 2.0f * kPi;
    const float curvature = std::abs(turn) / 4.0f;
    if (curvature < 1e-4f) continue;
    const float bendSpeed =
        std::min(std::sqrt(settings.lateralGrip / curvature), settings.maxTurnRate * kPi / 180.0f / curvature);
    speed = std::min(speed, std::sqrt(bendSpeed * bendSpeed + 2.0f * 1.2f * d));
  }
  return std::max(speed, settings.minSpeed);
}

// Some 2.5 km of winding road with uneven point spacing and a repeated point, so that distances
// near 1024 and 2048 m round differently when sums are taken in another order.
std::vector<Vec3> windingRoad() {
  std::vector<Vec3> line;
  float z = 0.0f;
  for (int i = 0; i < 900; ++i) {
    z += 1.0f + static_cast<float>(i % 7) * 0.6f;
    line.emplace_back(25.0f * std::sin(z * 0.013f) + 6.0f * std::sin(z * 0.071f), 0.0f, z);
    if (i == 300) line.push_back(line.back());
  }
  return line;
}

TEST(AutopilotDriver, PlannedSpeedIsExactlyThatOfEverySampleTakenAfresh) {
  const std::vector<Vec3> line = windingRoad();
  const autopilot::Driver driver(line);
  ASSERT_GT(driver.length(), 2100.0f);
  std::vector<float> froms = {-20.0f, 0.0f, driver.length() - 30.0f, driver.length() + 15.0f};
  for (float base : {3.0f, 1020.0f, 2044.0f}) {
    for (int i = 0; i < 400; ++i) froms.push_back(base + static_cast<float>(i) * 0.0173f);
  }
  for (float from : froms) {
    const float planned = driver.plannedSpeed(from);
    const float afresh = plannedSpeedAfresh(line, from);
    ASSERT_EQ(std::bit_cast<unsigned>(planned), std::bit_cast<unsigned>(afresh)) << "from " << from;
  }
}

}  // namespace
