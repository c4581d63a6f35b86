#include "platform/animation/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/math/angles.h"
#include "platform/math/slerp.h"

namespace engine {

namespace {

// Whether `time` lies in [times[i], times[i + 1]).
bool between(const std::vector<float>& times, std::size_t i, float time) {
  return i + 1 < times.size() && times[i] <= time && time < times[i + 1];
}

// Index of the key at or before `time` in ascending `times` (0 before the first; the last of equal
// times), and the blend fraction towards the next key. The search starts at `hint` and leaves the
// index found there.
inline void bracket(const std::vector<float>& times, float time, std::size_t& index, float& fraction,
                    std::size_t& hint) {
  index = 0;
  fraction = 0.0f;
  if (times.size() < 2 || time <= times.front()) return;
  if (time >= times.back()) {
    index = times.size() - 1;
    return;
  }
  if (between(times, hint, time)) index = hint;
  else if (between(times, hint + 1, time)) index = hint + 1;
  else index = static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
  hint = index;
  const float span = times[index + 1] - times[index];
  fraction = span > 0.0f ? (time - times[index]) / span : 0.0f;
}

template <class Key>
std::vector<std::size_t> orderByTime(const std::vector<Key>& keys) {
  std::vector<std::size_t> order(keys.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return keys[a].time < keys[b].time; });
  return order;
}

}  // namespace

std::string AnimationClip::problem() const {
  if (!(std::isfinite(length) && length > 0.0f)) return "expected a positive length (s)";
  for (const BoneCurve& curve : curves) {
    for (const RotationKey& key : curve.rotations) {
      if (!(key.time >= 0.0f && key.time <= length)) return "rotation key of \"" + curve.path + "\" outside the clip";
    }
    for (const PositionKey& key : curve.positions) {
      if (!(key.time >= 0.0f && key.time <= length)) return "position key of \"" + curve.path + "\" outside the clip";
    }
  }
  return {};
}

float AnimationClip::clipTime(double seconds) const {
  if (!(length > 0.0f)) return 0.0f;
  if (!loop) return static_cast<float>(std::clamp(seconds, 0.0, static_cast<double>(length)));
  double wrapped = std::fmod(seconds, static_cast<double>(length));
  if (wrapped < 0.0) wrapped += length;
  return static_cast<float>(wrapped);
}

// cycleStart is always k * length exactly (a float length has 24 significant bits, so k lengths
// are a double for any k a game reaches), and for a time in [k * length, (k + 1) * length) the
// difference is exact too (Sterbenz: the time is at most twice the start for k >= 1), so the value
// is fmod's. Negative times (a clip played backwards) keep the general path.
float AnimationClip::clipTime(double seconds, double& cycleStart) const {
  if (!loop || !(length > 0.0f) || !(seconds >= 0.0)) return clipTime(seconds);
  const double cycle = length;
  const auto inCycle = [&] { return seconds >= cycleStart && seconds - cycleStart < cycle; };
  if (!inCycle()) {
    cycleStart += cycle;
    if (!inCycle()) cycleStart = seconds - std::fmod(seconds, cycle);
  }
  return static_cast<float>(seconds - cycleStart);
}

void AnimationClip::prepare() const {
  prepared_.clear();
  prepared_.reserve(curves.size());
  for (const BoneCurve& curve : curves) {
    PreparedCurve p;
    for (std::size_t i : orderByTime(curve.rotations)) {
      p.rotationTimes.push_back(curve.rotations[i].time);
      p.rotations.push_back(fromEuler(curve.rotations[i].euler));
    }
    for (std::size_t i = 0; i + 1 < p.rotations.size(); ++i)
      p.arcs.push_back(slerpArc(p.rotations[i], p.rotations[i + 1]));
    for (std::size_t i : orderByTime(curve.positions)) {
      p.positionTimes.push_back(curve.positions[i].time);
      p.positions.push_back(curve.positions[i].position);
    }
    prepared_.push_back(std::move(p));
  }
  isPrepared_ = true;
}

BonePose AnimationClip::sample(std::size_t curve, float time) const {
  KeyCursor cursor;
  return sample(curve, time, cursor);
}

BonePose AnimationClip::sample(std::size_t curve, float time, KeyCursor& cursor) const {
  if (!isPrepared_) prepare();
  BonePose pose;
  if (curve >= prepared_.size()) return pose;
  const PreparedCurve& c = prepared_[curve];
  std::size_t i = 0;
  float f = 0.0f;
  if (!c.rotations.empty()) {
    bracket(c.rotationTimes, time, i, f, cursor.rotation);
    pose.rotation = f > 0.0f ? pointOnArc(c.arcs[i], f) : c.rotations[i];
    pose.hasRotation = true;
  }
  if (!c.positions.empty()) {
    bracket(c.positionTimes, time, i, f, cursor.position);
    pose.position = f > 0.0f ? c.positions[i] + (c.positions[i + 1] - c.positions[i]) * f : c.positions[i];
    pose.hasPosition = true;
  }
  return pose;
}

}  // namespace engine
