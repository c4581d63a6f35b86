/*
 * Looks up recorded values at a fractional step. The pose, rig and mover readers share bracketAt,
 * whose two sample indices also select rows in the flat rig and mover arrays, which hold one row
 * of parts per pose. In the other direction, stepsToReach scans for a distance, and splitSeconds
 * turns its answer into a time difference.
 */
#include "race/replay/pose_track.h"

#include <algorithm>
#include <limits>

namespace replay {

namespace {

// The samples on either side of `step` and how far it is from the first to the second (0..1).
struct Bracket {
  std::size_t a = 0, b = 0;
  float t = 0.0f;
};

// Needs samples in strictly rising step order, for the search and for a divisor above zero. With
// samples at steps 0, 5 and 10, step 7 gives {1, 2, 0.4}. Before the first sample both indices are
// 0; from the last one on, both are the last.
Bracket bracketAt(const std::vector<PoseSample>& poses, double step) {
  const auto later = std::upper_bound(poses.begin(), poses.end(), step,
                                      [](double s, const PoseSample& p) { return s < static_cast<double>(p.step); });
  if (later == poses.begin()) return {};
  const auto b = static_cast<std::size_t>(later - poses.begin());
  if (later == poses.end()) return {b - 1, b - 1, 0.0f};
  const PoseSample& first = poses[b - 1];
  return {b - 1, b, static_cast<float>((step - first.step) / static_cast<double>(poses[b].step - first.step))};
}

}  // namespace

PoseSample poseAt(const std::vector<PoseSample>& poses, double step) {
  const Bracket at = bracketAt(poses, step);
  if (at.a == at.b) return poses[at.a];
  const PoseSample& a = poses[at.a];
  const PoseSample& b = poses[at.b];
  const float t = at.t;
  PoseSample p;
  p.step = a.step;
  p.distance = a.distance + (b.distance - a.distance) * t;
  p.bikePosition = glm::mix(a.bikePosition, b.bikePosition, t);
  p.bikeRotation = glm::slerp(a.bikeRotation, b.bikeRotation, t);
  p.riderPosition = glm::mix(a.riderPosition, b.riderPosition, t);
  p.riderRotation = glm::slerp(a.riderRotation, b.riderRotation, t);
  return p;
}

engine::Quat rigRotationAt(const Run& run, std::size_t part, double step) {
  const std::size_t parts = run.rigParts.size();
  // The size test keeps the index below in bounds. With 3 parts, part 1 of pose 2 sits at 2 * 3 +
  // 1 = 7.
  if (part >= parts || run.poses.empty() || run.rig.size() != parts * run.poses.size()) return {1, 0, 0, 0};
  const Bracket at = bracketAt(run.poses, step);
  const engine::Quat a = unpackRotation(run.rig[at.a * parts + part]);
  if (at.a == at.b) return a;
  return glm::slerp(a, unpackRotation(run.rig[at.b * parts + part]), at.t);
}

engine::Vec3 moverPositionAt(const Run& run, std::size_t part, double step) {
  const std::size_t parts = run.moverParts.size();
  if (part >= parts || run.poses.empty() || run.moverPositions.size() != parts * run.poses.size()) return {};
  const Bracket at = bracketAt(run.poses, step);
  const engine::Vec3& a = run.moverPositions[at.a * parts + part];
  return glm::mix(a, run.moverPositions[at.b * parts + part], at.t);
}

double stepsToReach(const std::vector<PoseSample>& poses, float distance) {
  for (std::size_t i = 0; i < poses.size(); ++i) {
    // Stops at the first sample that reaches the distance, so rolling back later changes nothing.
    // Between 10 m at step 50 and 14 m at step 55, 12 m is reached at step 52.5.
    if (poses[i].distance < distance) continue;
    if (i == 0) return poses[0].step;
    const PoseSample& a = poses[i - 1];
    const PoseSample& b = poses[i];
    const float span = b.distance - a.distance;
    const double t = span > 0.0f ? (distance - a.distance) / span : 1.0;
    return a.step + t * (b.step - a.step);
  }
  return -1.0;
}

float splitSeconds(const std::vector<PoseSample>& poses, float distance, float seconds, float stepSeconds) {
  const double steps = stepsToReach(poses, distance);
  if (steps < 0.0) return std::numeric_limits<float>::quiet_NaN();
  // With steps of 0.02 s, 52.5 steps are 1.05 s, so a rider there after 1.00 s gets -0.05.
  return seconds - static_cast<float>(steps * stepSeconds);
}

}  // namespace replay
