#include "race/replay/pose_track.h"

#include <algorithm>
#include <limits>

namespace replay {

PoseSample poseAt(const std::vector<PoseSample>& poses, double step) {
  const auto later = std::upper_bound(poses.begin(), poses.end(), step,
                                      [](double s, const PoseSample& p) { return s < static_cast<double>(p.step); });
  if (later == poses.begin()) return poses.front();
  if (later == poses.end()) return poses.back();
  const PoseSample& a = *(later - 1);
  const PoseSample& b = *later;
  const float t = static_cast<float>((step - a.step) / static_cast<double>(b.step - a.step));
  PoseSample p;
  p.step = a.step;
  p.distance = a.distance + (b.distance - a.distance) * t;
  p.bikePosition = glm::mix(a.bikePosition, b.bikePosition, t);
  p.bikeRotation = glm::slerp(a.bikeRotation, b.bikeRotation, t);
  p.riderPosition = glm::mix(a.riderPosition, b.riderPosition, t);
  p.riderRotation = glm::slerp(a.riderRotation, b.riderRotation, t);
  return p;
}

double stepsToReach(const std::vector<PoseSample>& poses, float distance) {
  for (std::size_t i = 0; i < poses.size(); ++i) {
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
  return seconds - static_cast<float>(steps * stepSeconds);
}

}  // namespace replay
