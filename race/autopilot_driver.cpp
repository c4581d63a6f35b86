#include "race/autopilot_driver.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace autopilot {
namespace {

constexpr float kPi = 3.14159265f;
// How much the bike may slow down ahead of a bend (m/s^2): gentle braking, no skid, even downhill.
constexpr float kPlannedDeceleration = 1.2f;
// Spacing of the heading samples that measure bends (m).
constexpr float kBendSampleStep = 2.0f;
// The nearest-point search looks this far behind and ahead of the progress made (m).
constexpr float kSearchBehind = 6.0f;
constexpr float kSearchAhead = 30.0f;

float flatDistance(const engine::Vec3& a, const engine::Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Heading of the xz direction `d` (radians, 0 along +z, growing towards +x).
float heading(const engine::Vec3& d) { return std::atan2(d.x, d.z); }

float wrapAngle(float a) {
  while (a > kPi) a -= 2.0f * kPi;
  while (a < -kPi) a += 2.0f * kPi;
  return a;
}

}  // namespace

Driver::Driver(std::vector<engine::Vec3> centreLine, Settings settings)
    : line_(std::move(centreLine)), settings_(settings) {
  float total = 0.0f;
  for (std::size_t i = 0; i < line_.size(); ++i) {
    if (i > 0) total += flatDistance(line_[i - 1], line_[i]);
    lengths_.push_back(total);
  }
  if (line_.size() >= 2) lastSpan_ = std::max(flatDistance(line_.back(), line_[line_.size() - 2]), 1e-3f);
}

std::size_t Driver::segmentEnd(float distance, std::size_t from) const {
  std::size_t at = std::min(from, lengths_.size());
  while (at < lengths_.size() && lengths_[at] < distance) ++at;
  while (at > 0 && lengths_[at - 1] >= distance) --at;
  return at;
}

engine::Vec3 Driver::pointAt(float distance) const {
  std::size_t segment =
      static_cast<std::size_t>(std::lower_bound(lengths_.begin(), lengths_.end(), distance) - lengths_.begin());
  return pointAt(distance, segment);
}

engine::Vec3 Driver::pointAt(float distance, std::size_t& segment) const {
  if (line_.empty()) return engine::Vec3(0.0f);
  // Not a positive distance (nor a number): the start, as a binary search over the lengths finds.
  if (!(distance > 0.0f)) return line_.front();
  const std::size_t i = segment = segmentEnd(distance, segment);
  if (i == lengths_.size()) {
    // Past the end: carry on along the last segment.
    if (line_.size() < 2) return line_.back();
    const engine::Vec3 dir = line_.back() - line_[line_.size() - 2];
    return line_.back() + dir * ((distance - lengths_.back()) / lastSpan_);
  }
  if (i == 0) return line_.front();
  const float span = std::max(lengths_[i] - lengths_[i - 1], 1e-6f);
  return line_[i - 1] + (line_[i] - line_[i - 1]) * ((distance - lengths_[i - 1]) / span);
}

float Driver::nearestDistance(const engine::Vec3& p) const {
  float best = 1e30f, bestAt = progress_;
  // The first look searches the whole line; later ones stay near the progress made, starting at
  // the first segment that ends no more than the search distance behind it.
  std::size_t first = 1;
  if (located_) first = std::max(first, segmentEnd(progress_ - kSearchBehind, 0));
  for (std::size_t i = first; i < line_.size(); ++i) {
    if (located_ && lengths_[i - 1] > progress_ + kSearchAhead) break;
    const engine::Vec3 a = line_[i - 1], b = line_[i];
    const float ex = b.x - a.x, ez = b.z - a.z;
    const float len2 = std::max(ex * ex + ez * ez, 1e-9f);
    const float t = std::clamp(((p.x - a.x) * ex + (p.z - a.z) * ez) / len2, 0.0f, 1.0f);
    const engine::Vec3 q(a.x + ex * t, 0.0f, a.z + ez * t);
    const float d = std::hypot(p.x - q.x, p.z - q.z);
    if (d < best) {
      best = d;
      bestAt = lengths_[i - 1] + t * (lengths_[i] - lengths_[i - 1]);
    }
  }
  return bestAt;
}

// The fastest speed from which every bend within the planning distance can still be taken.
//
// Samples two steps apart share their points: the point ahead of one is, as a rule, the point of
// the next but one, and its heading ahead that one's heading behind. They are reused only when the
// distances match to the bit, so the result is exactly that of computing every sample afresh.
float Driver::plannedSpeed(float from) const {
  constexpr float kReach = 2.0f * kBendSampleStep;  // from a sample to the points its heading is measured to
  struct Ahead {
    float at = std::numeric_limits<float>::quiet_NaN();  // equals no distance until set
    float from = 0.0f;
    engine::Vec3 point{0.0f};
    float heading = 0.0f;
  };
  Ahead ahead[2];  // of the last two samples, by parity
  std::size_t segment = segmentEnd(from - kReach, 0);
  float speed = settings_.topSpeed;
  int sample = 0;
  for (float d = 0.0f; d <= settings_.planDistance; d += kBendSampleStep, ++sample) {
    const float s = from + d;
    const float behindAt = s - kReach, aheadAt = s + kReach;
    Ahead& earlier = ahead[sample % 2];  // the sample two steps back
    const bool sharesHere = earlier.at == s;
    std::size_t near = segment;
    const engine::Vec3 here = sharesHere ? earlier.point : pointAt(s, near);
    const float headingBehind =
        sharesHere && earlier.from == behindAt ? earlier.heading : heading(here - pointAt(behindAt, near));
    const engine::Vec3 aheadPoint = pointAt(aheadAt, segment);
    const float headingAhead = heading(aheadPoint - here);
    earlier = {aheadAt, s, aheadPoint, headingAhead};
    const float turn = wrapAngle(headingAhead - headingBehind);
    const float curvature = std::abs(turn) / (2.0f * kBendSampleStep);
    if (curvature < 1e-4f) continue;
    const float bendSpeed =
        std::min(std::sqrt(settings_.lateralGrip / curvature), settings_.maxTurnRate * kPi / 180.0f / curvature);
    speed = std::min(speed, std::sqrt(bendSpeed * bendSpeed + 2.0f * kPlannedDeceleration * d));
  }
  return std::max(speed, settings_.minSpeed);
}

Command Driver::decide(const Pose& pose) {
  Command command;
  if (line_.size() < 2) return command;
  progress_ = nearestDistance(pose.position);
  located_ = true;
  const float aim = settings_.lookAheadBase + settings_.lookAheadPerSpeed * std::max(pose.speed, 0.0f);
  const engine::Vec3 target = pointAt(progress_ + aim);
  const float error = wrapAngle(heading(target - pose.position) - heading(pose.forward));
  command.steer = std::clamp(error / (settings_.steerFullAngle * kPi / 180.0f), -1.0f, 1.0f);
  const float planned = plannedSpeed(progress_);
  command.pedal = pose.speed < planned - 0.3f;
  command.brake = pose.speed > planned + settings_.brakeMargin;
  return command;
}

}  // namespace autopilot
