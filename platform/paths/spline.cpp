#include "platform/paths/spline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine {

namespace {

// Below this knot spacing (the square root of a distance, m^0.5) two points count as one.
constexpr float kSamePlace = 1e-4f;
// Refinement passes after the first walk, and the pieces each one walks across its window.
constexpr int kRefinePasses = 3;
constexpr int kRefinePieces = 20;

// One centripetal Catmull-Rom segment from p1 to p2 at parameter u in [0, 1], in Hermite form
// with its tangents from the non-uniform knot spacing (the square root of each chord's length).
Vec3 centripetalSegment(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float u) {
  float dt1 = std::sqrt(glm::length(p2 - p1));
  if (dt1 < kSamePlace) return p1;
  float dt0 = std::sqrt(glm::length(p1 - p0));
  float dt2 = std::sqrt(glm::length(p3 - p2));
  if (dt0 < kSamePlace) dt0 = dt1;
  if (dt2 < kSamePlace) dt2 = dt1;
  const Vec3 m1 = ((p1 - p0) / dt0 - (p2 - p0) / (dt0 + dt1) + (p2 - p1) / dt1) * dt1;
  const Vec3 m2 = ((p2 - p1) / dt1 - (p3 - p1) / (dt1 + dt2) + (p3 - p2) / dt2) * dt1;
  const float u2 = u * u;
  const float u3 = u2 * u;
  return p1 * (2.0f * u3 - 3.0f * u2 + 1.0f) + m1 * (u3 - 2.0f * u2 + u) + p2 * (3.0f * u2 - 2.0f * u3) +
         m2 * (u3 - u2);
}

// Where along the straight piece a..b the point nearest `target` lies, as a fraction 0..1.
float fractionNearest(const Vec3& a, const Vec3& b, const Vec3& target) {
  const Vec3 piece = b - a;
  const float lengthSquared = glm::dot(piece, piece);
  if (lengthSquared <= 0.0f) return 0.0f;
  return std::clamp(glm::dot(target - a, piece) / lengthSquared, 0.0f, 1.0f);
}

}  // namespace

CatmullRomSpline::CatmullRomSpline(std::vector<Vec3> points, bool looped)
    : points_(std::move(points)), looped_(looped) {}

int CatmullRomSpline::segmentCount() const {
  const int n = static_cast<int>(points_.size());
  if (n < 2) return 0;
  return looped_ ? n : n - 1;
}

float CatmullRomSpline::standardize(float position) const {
  const float top = maxPosition();
  if (!std::isfinite(position) || top <= 0.0f) return 0.0f;
  if (!looped_) return std::clamp(position, 0.0f, top);
  float wrapped = std::fmod(position, top);
  if (wrapped < 0.0f) wrapped += top;
  return wrapped >= top ? 0.0f : wrapped;  // a tiny negative can round up to the top itself
}

const Vec3& CatmullRomSpline::point(int index) const {
  const int n = static_cast<int>(points_.size());
  if (looped_) return points_[static_cast<std::size_t>(((index % n) + n) % n)];
  return points_[static_cast<std::size_t>(std::clamp(index, 0, n - 1))];
}

Vec3 CatmullRomSpline::pointBefore(int segment) const {
  if (looped_ || segment > 0) return point(segment - 1);
  return 2.0f * point(segment) - point(segment + 1);
}

Vec3 CatmullRomSpline::pointAfter(int segment) const {
  if (looped_ || segment + 2 < static_cast<int>(points_.size())) return point(segment + 2);
  return 2.0f * point(segment + 1) - point(segment);
}

Vec3 CatmullRomSpline::pointAt(float position) const {
  if (points_.empty()) return Vec3(0.0f);
  const int segments = segmentCount();
  if (segments == 0) return points_.front();
  const float p = standardize(position);
  const int segment = std::min(static_cast<int>(std::floor(p)), segments - 1);
  const float u = p - static_cast<float>(segment);
  return centripetalSegment(pointBefore(segment), point(segment), point(segment + 1), pointAfter(segment), u);
}

float CatmullRomSpline::closestPosition(const Vec3& target, int startSegment, int searchRadius,
                                        int stepsPerSegment) const {
  const int segments = segmentCount();
  if (segments == 0) return 0.0f;
  const int start =
      looped_ ? ((startSegment % segments) + segments) % segments : std::clamp(startSegment, 0, segments - 1);
  if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) {
    return static_cast<float>(start);
  }
  // The window, in unwrapped positions: a looped path may search across its seam.
  float windowLow = 0.0f;
  float windowHigh = static_cast<float>(segments);
  if (searchRadius >= 0 && (!looped_ || 2 * searchRadius + 1 < segments)) {
    windowLow = static_cast<float>(start - searchRadius);
    windowHigh = static_cast<float>(start + searchRadius + 1);
    if (!looped_) {
      windowLow = std::max(windowLow, 0.0f);
      windowHigh = std::min(windowHigh, static_cast<float>(segments));
    }
  }

  const int steps = std::clamp(stepsPerSegment, 1, 100);
  float low = windowLow;
  float high = windowHigh;
  int pieces = static_cast<int>(std::lround((high - low) * static_cast<float>(steps)));
  float best = low;
  for (int pass = 0; pass <= kRefinePasses; ++pass) {
    // Each pass starts afresh: a coarse chord can pass nearer the target than the curve itself.
    float bestDistance = std::numeric_limits<float>::infinity();
    const float pieceLength = (high - low) / static_cast<float>(pieces);
    float from = low;
    Vec3 a = pointAt(from);
    for (int k = 1; k <= pieces; ++k) {
      const float to = k == pieces ? high : low + pieceLength * static_cast<float>(k);
      const Vec3 b = pointAt(to);
      const float t = fractionNearest(a, b, target);
      const Vec3 offset = target - (a + (b - a) * t);
      const float distance = glm::dot(offset, offset);
      if (distance < bestDistance) {
        bestDistance = distance;
        best = from + (to - from) * t;
      }
      from = to;
      a = b;
    }
    // Walk the two pieces around the best point again, in finer pieces.
    low = std::max(best - pieceLength, windowLow);
    high = std::min(best + pieceLength, windowHigh);
    pieces = kRefinePieces;
    if (!(high > low)) break;
  }
  return standardize(best);
}

}  // namespace engine
