// The curve of a camera path: a centripetal Catmull-Rom spline through a list of control points.
//
// Why this curve: it passes through every control point, so content authors place the points
// where the cart must go and nothing else (no tangents or handles to author); moving one point
// changes only the two segments on either side of it; and the centripetal parameterisation never
// forms a cusp or a loop inside a segment, even where points bunch up or the path doubles back,
// which a uniform Catmull-Rom does. Its first derivative is continuous, which is all a camera
// cart needs.
//
// Positions are in segment units: position i lies on control point i, and i + f is the fraction
// f of the way (in curve parameter, not in length) along segment i. An open path of n points runs
// from 0 to n - 1; a looped one from 0 to n, where n is the first point again. The ends of an open
// path are continued by mirroring the neighbouring point, so the curve leaves them straight on.
//
// Known limits: equal steps of position are not equal lengths of path; two control points at the
// same place make a segment that stands still.
#pragma once

#include <vector>

#include "platform/math/types.h"

namespace engine {

class CatmullRomSpline {
 public:
  CatmullRomSpline() = default;
  CatmullRomSpline(std::vector<Vec3> points, bool looped);

  const std::vector<Vec3>& points() const { return points_; }
  bool looped() const { return looped_; }

  // Number of segments: n - 1 for an open path, n for a looped one, 0 with fewer than two points.
  int segmentCount() const;
  // The highest position (segment units); 0 when there are no segments.
  float maxPosition() const { return static_cast<float>(segmentCount()); }
  // A position brought into the path: clamped to [0, max] on an open path, wrapped on a looped
  // one. A non-finite position reads as 0.
  float standardize(float position) const;

  // The point at a position (segment units, standardized first). The origin when there are no
  // points; the single point when there is one.
  Vec3 pointAt(float position) const;

  // The position of the point nearest `target`, among positions within `searchRadius` segments
  // of the start of `startSegment` (a negative radius searches the whole path). Each segment is
  // first walked as `stepsPerSegment` straight pieces (kept within 1..100), and the best piece is
  // then refined. A start segment outside the path is brought into it first.
  float closestPosition(const Vec3& target, int startSegment, int searchRadius, int stepsPerSegment) const;

 private:
  const Vec3& point(int index) const;           // index wrapped (looped) or clamped (open)
  Vec3 pointBefore(int segment) const;          // the control point ahead of a segment's start
  Vec3 pointAfter(int segment) const;           // the control point past a segment's end
  Vec3 unwrappedPointAt(float position) const;  // position within [0, max], not standardized again

  std::vector<Vec3> points_;
  bool looped_ = false;
};

}  // namespace engine
