#include "race/replay/road_progress.h"

#include <algorithm>
#include <limits>

namespace replay {
namespace {
// The window searched around the last answer (m): back a little for a bike that rolls back, ahead
// several times further than a bike rides between two queries (at most 0.1 s apart).
constexpr float kBehind = 5.0f;
constexpr float kAhead = 15.0f;
}  // namespace

RoadProgress::RoadProgress(const std::vector<engine::Vec3>& line) {
  points_.reserve(line.size());
  lengths_.reserve(line.size());
  for (const engine::Vec3& p : line) {
    const engine::Vec2 q(p.x, p.z);
    lengths_.push_back(points_.empty() ? 0.0f : lengths_.back() + glm::distance(points_.back(), q));
    points_.push_back(q);
  }
}

float RoadProgress::nearestIn(const engine::Vec2& p, std::size_t first, std::size_t last) const {
  float best = std::numeric_limits<float>::max(), at = 0.0f;
  for (std::size_t i = first; i < last; ++i) {
    const engine::Vec2 a = points_[i], b = points_[i + 1];
    const engine::Vec2 ab = b - a;
    const float span = glm::dot(ab, ab);
    const float t = span > 0.0f ? std::clamp(glm::dot(p - a, ab) / span, 0.0f, 1.0f) : 0.0f;
    const engine::Vec2 off = p - (a + t * ab);
    const float d = glm::dot(off, off);  // squared: only the order matters
    if (d < best) best = d, at = lengths_[i] + t * (lengths_[i + 1] - lengths_[i]);
  }
  return at;
}

float RoadProgress::update(const engine::Vec3& position) {
  if (empty()) return 0.0f;
  const engine::Vec2 p(position.x, position.z);
  std::size_t first = 0, last = points_.size() - 1;
  if (located_) {
    first = static_cast<std::size_t>(std::lower_bound(lengths_.begin(), lengths_.end(), progress_ - kBehind) -
                                     lengths_.begin());
    first = first > 0 ? first - 1 : 0;
    last = static_cast<std::size_t>(std::upper_bound(lengths_.begin(), lengths_.end(), progress_ + kAhead) -
                                    lengths_.begin());
    last = std::min(last, points_.size() - 1);
    if (last <= first) last = std::min(first + 1, points_.size() - 1);
  }
  progress_ = nearestIn(p, first, last);
  located_ = true;
  return progress_;
}

}  // namespace replay
