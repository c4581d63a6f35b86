// The autopilot's judgement on small road lines, without a scene.
#include <gtest/gtest.h>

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

}  // namespace
