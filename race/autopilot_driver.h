// The track autopilot's judgement, apart from any scene: given where the bike is and how fast it
// goes, where the road's centre line runs, it decides the stick, the pedal and the brake, as a
// steady rider would: aim at a point ahead on the line (further ahead the faster it goes), and keep
// to a speed at which the bends ahead can be taken: within the grip, and slow enough for the bike,
// which turns by leaning, to swing its heading round (at full stick it turns about 11 degrees a
// second at 5 m/s, on a circle of some 26 m radius).
#pragma once

#include <cstddef>
#include <vector>

#include "platform/math/types.h"

namespace autopilot {

struct Settings {
  float lookAheadBase = 3.5f;       // aim distance at standstill (m)
  float lookAheadPerSpeed = 0.45f;  // added aim distance per metre per second (s)
  float steerFullAngle = 20.0f;     // heading error that gives a full stick (deg)
  float lateralGrip = 2.8f;         // sideways acceleration the autopilot allows in bends (m/s^2)
  float maxTurnRate = 12.0f;        // heading change the bike manages when leaning into a bend (deg/s)
  float topSpeed = 18.0f;           // never faster than this, even on a straight (m/s)
  float minSpeed = 4.0f;            // never plans slower than this (m/s)
  float brakeMargin = 1.5f;         // over the planned speed by this much, it brakes (m/s)
  float planDistance = 90.0f;       // how far ahead it looks for bends (m)
};

struct Pose {
  engine::Vec3 position{0.0f};             // bike position (world, m)
  engine::Vec3 forward{0.0f, 0.0f, 1.0f};  // bike heading (world unit vector)
  float speed = 0.0f;                      // along the heading (m/s)
};

struct Command {
  float steer = 0.0f;  // stick x, -1 (left) to 1 (right)
  bool pedal = false;
  bool brake = false;
};

// A polyline with its arc lengths, and the progress made along it.
class Driver {
 public:
  explicit Driver(std::vector<engine::Vec3> centreLine, Settings settings = {});

  // What to do this step. Progress only moves forward along the line, so a hairpin whose far leg
  // passes close by is never mistaken for the way on.
  Command decide(const Pose& pose);

  // Distance along the line of the point nearest the bike at the last decision (m).
  float progress() const { return progress_; }
  float length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }
  // The speed it plans for at that distance along the line: the fastest from which every bend
  // within the planning distance can still be taken (m/s).
  float plannedSpeed(float from) const;

 private:
  engine::Vec3 pointAt(float distance) const;
  // The same, starting the search for the point's segment at `segment`, a segment near it, and
  // leaving there the one found: lookups that move along the line walk a step or two each.
  engine::Vec3 pointAt(float distance, std::size_t& segment) const;
  // The first index whose arc length is not below `distance` (what a binary search would find),
  // walking from `from`.
  std::size_t segmentEnd(float distance, std::size_t from) const;
  float nearestDistance(const engine::Vec3& position) const;

  std::vector<engine::Vec3> line_;
  std::vector<float> lengths_;  // arc length at each point (m)
  float lastSpan_ = 1e-3f;      // flat length of the last segment, which carries on past the end (m)
  Settings settings_;
  float progress_ = 0.0f;
  bool located_ = false;  // whether a nearest point has been found yet
};

}  // namespace autopilot
