// Reading a run's poses back: interpolation between samples and the live split against a ghost.
#include <gtest/gtest.h>

#include <cmath>

#include "race/replay/pose_track.h"
#include "race/replay/split_label.h"

namespace {

// A ghost that rides 10 m/s along the road: a pose every 5 steps (0.1 s), 1 m apart.
std::vector<replay::PoseSample> ghostAtTenMetresPerSecond() {
  std::vector<replay::PoseSample> poses;
  for (std::uint32_t step = 0; step <= 500; step += 5) {
    replay::PoseSample p;
    p.step = step;
    p.distance = 0.2f * static_cast<float>(step);
    p.bikePosition = {0.0f, 0.0f, p.distance};
    p.bikeRotation = glm::angleAxis(glm::radians(0.2f * static_cast<float>(step)), engine::Vec3(0, 1, 0));
    poses.push_back(p);
  }
  return poses;
}

constexpr float kStep = 0.02f;

}  // namespace

TEST(PoseTrack, PosesBetweenSamplesAreInterpolated) {
  const auto poses = ghostAtTenMetresPerSecond();
  const replay::PoseSample mid = replay::poseAt(poses, 12.5);
  EXPECT_NEAR(mid.bikePosition.z, 2.5f, 1e-5f);
  EXPECT_NEAR(glm::degrees(glm::angle(mid.bikeRotation)), 2.5f, 1e-3f);
  EXPECT_EQ(replay::poseAt(poses, -3.0).bikePosition.z, 0.0f) << "before the start: the first pose";
  EXPECT_EQ(replay::poseAt(poses, 9999.0).bikePosition.z, 100.0f) << "after the end: the last pose";
}

TEST(PoseTrack, TheSplitIsNegativeAheadOfTheGhostAndPositiveBehindIt) {
  const auto ghost = ghostAtTenMetresPerSecond();
  const struct {
    float distance, seconds, split;
  } cases[] = {
      {30.0f, 3.0f, 0.0f},     // level with it
      {30.0f, 2.58f, -0.42f},  // there sooner: ahead
      {30.0f, 4.05f, 1.05f},   // there later: behind
      {30.5f, 3.0f, -0.05f},   // between two of its poses
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(replay::splitSeconds(ghost, c.distance, c.seconds, kStep), c.split, 1e-4f)
        << c.distance << " m at " << c.seconds << " s";
  }
  EXPECT_TRUE(std::isnan(replay::splitSeconds(ghost, 150.0f, 20.0f, kStep))) << "beyond where the ghost got: no split";
}

TEST(PoseTrack, TheSplitIsWrittenWithItsSign) {
  const struct {
    float seconds;
    const char* text;
  } cases[] = {{-0.42f, "\u22120.42"}, {1.05f, "+1.05"}, {0.0f, "0.00"}, {-0.001f, "0.00"}, {12.345f, "+12.35"}};
  for (const auto& c : cases) EXPECT_EQ(formatSplit(c.seconds), c.text) << c.seconds;
  EXPECT_EQ(formatSplit(std::nanf("")), "") << "no split: nothing shown";
}
