// How far along a road the bike has come: the arc length, measured on the ground plane, of the
// point of the road's centre line nearest the bike. After the first fix it searches only a window
// around the last answer, so a hairpin whose far leg passes close by is never taken for the way
// on, and a query costs a few segments however long the road is.
#pragma once

#include <vector>

#include "platform/math/types.h"

namespace replay {

class RoadProgress {
 public:
  RoadProgress() = default;
  // `line`: the centre line in world x and z (y ignored), from the start to the finish.
  explicit RoadProgress(const std::vector<engine::Vec3>& line);

  bool empty() const { return points_.size() < 2; }
  // Distance along the road of the point nearest `position` (m); 0 without a road.
  float update(const engine::Vec3& position);
  float length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }

 private:
  float nearestIn(const engine::Vec2& p, std::size_t first, std::size_t last) const;

  std::vector<engine::Vec2> points_;
  std::vector<float> lengths_;  // arc length at each point (m)
  float progress_ = 0.0f;
  bool located_ = false;
};

}  // namespace replay
