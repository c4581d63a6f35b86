#include "platform/ui/track_map.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

namespace engine {
namespace {

// Catmull-Rom through the points, the end points repeated so the curve starts and ends on them.
std::vector<Vec2> smoothCurve(const std::vector<Vec2>& points, int stepsPerSpan) {
  std::vector<Vec2> curve;
  const std::size_t n = points.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const Vec2 p0 = points[i == 0 ? 0 : i - 1], p1 = points[i], p2 = points[i + 1];
    const Vec2 p3 = points[std::min(i + 2, n - 1)];
    for (int s = 0; s < stepsPerSpan; ++s) {
      const float t = static_cast<float>(s) / static_cast<float>(stepsPerSpan);
      const float t2 = t * t, t3 = t2 * t;
      curve.push_back(0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                              (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3));
    }
  }
  curve.push_back(points.back());
  return curve;
}

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
  return glm::length(p - (a + ab * t));
}

// Each pixel centre's distance to the curve, where it is below `reach`; farther pixels read
// `reach` or more. Only the pixels around each segment are measured against it: a map is
// hundreds of pixels square and its curve hundreds of segments long.
std::vector<float> distancesToCurve(const std::vector<Vec2>& curve, int size, float reach) {
  std::vector<float> distance(static_cast<std::size_t>(size) * size, 1e30f);
  for (std::size_t i = 1; i < curve.size(); ++i) {
    const Vec2 a = curve[i - 1], b = curve[i];
    const Vec2 low = glm::min(a, b) - Vec2(reach + 1.0f), high = glm::max(a, b) + Vec2(reach + 1.0f);
    const int x0 = std::max(0, static_cast<int>(std::floor(low.x))), x1 = std::min(size - 1, static_cast<int>(high.x));
    const int y0 = std::max(0, static_cast<int>(std::floor(low.y))), y1 = std::min(size - 1, static_cast<int>(high.y));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        float& best = distance[static_cast<std::size_t>(y) * size + x];
        best = std::min(best, distanceToSegment(Vec2(x + 0.5f, y + 0.5f), a, b));
      }
    }
  }
  return distance;
}

// The curve in picture pixels, fitted inside a margin with its aspect kept.
std::vector<Vec2> fitted(const std::vector<Vec2>& curve, int size) {
  Vec2 low(1e30f), high(-1e30f);
  for (const Vec2& p : curve) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  const float margin = static_cast<float>(size) * 0.14f;
  const Vec2 extent = glm::max(high - low, Vec2(1e-3f));
  const float scale = (static_cast<float>(size) - 2.0f * margin) / std::max(extent.x, extent.y);
  const Vec2 centre = (low + high) * 0.5f;
  std::vector<Vec2> out;
  out.reserve(curve.size());
  for (const Vec2& p : curve) out.push_back(Vec2(size * 0.5f) + (p - centre) * scale);
  return out;
}

Vec4 over(const Vec4& below, const Vec3& color, float alpha) {
  return Vec4(glm::mix(Vec3(below), color, std::clamp(alpha, 0.0f, 1.0f)), below.w);
}

// Paints `color` over `c` where it covers the pixel at all: a coverage of 0 or less would leave
// the colour as it is, so most pixels of a map skip the blend.
void paint(Vec4& c, const Vec3& color, float alpha) {
  if (alpha > 0.0f) c = over(c, color, alpha);
}

// The start or finish marker's coverage of a pixel `offset` from the marker's centre, or 0 when
// the pixel lies beyond its reach: the distance is taken only near the marker.
float markerCoverage(Vec2 offset, float marker) {
  const float reach = marker + 1.0f;  // past marker + 0.5 the coverage is below 0
  if (glm::dot(offset, offset) >= reach * reach) return 0.0f;
  return marker + 0.5f - glm::length(offset);
}

// The land's shading (darker towards the edges) and its rounded square's coverage at each pixel:
// they depend on the size alone, so the maps of every track of one size share them.
struct LandShape {
  int size = 0;
  std::vector<float> shade, coverage;
};

const LandShape& landShape(int size) {
  thread_local LandShape cached;
  if (cached.size == size) return cached;
  const float corner = static_cast<float>(size) * 0.08f;
  const auto pixels = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
  cached.shade.assign(pixels, 0.0f);
  cached.coverage.assign(pixels, 0.0f);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const Vec2 p(x + 0.5f, y + 0.5f);
      const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x);
      const float edge = glm::length(p - Vec2(size * 0.5f)) / static_cast<float>(size);
      cached.shade[i] = 1.05f - 0.45f * edge;
      const Vec2 q = glm::abs(p - Vec2(size * 0.5f)) - Vec2(size * 0.5f - corner);
      const float box = glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - corner;
      cached.coverage[i] = std::clamp(0.5f - box, 0.0f, 1.0f);
    }
  }
  cached.size = size;
  return cached;
}

}  // namespace

Sprite makeTrackMap(int size, const std::vector<Vec2>& path, const Vec4& landColor) {
  auto picture = std::make_shared<Picture>();
  picture->width = picture->height = std::max(size, 8);
  picture->rgba.resize(static_cast<std::size_t>(size) * size * 4);
  const std::vector<Vec2> road = path.size() >= 2 ? fitted(smoothCurve(path, 8), size) : std::vector<Vec2>{};
  const float halfWidth = static_cast<float>(size) * 0.03f;
  const float marker = static_cast<float>(size) * 0.06f;
  // Beyond the verge's outer edge the road paints nothing.
  const std::vector<float> roadDistance =
      road.empty() ? std::vector<float>{} : distancesToCurve(road, size, halfWidth + 1.5f);
  const LandShape& land = landShape(size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const Vec2 p(x + 0.5f, y + 0.5f);
      const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x);
      // Land, darker towards the edges, in a rounded square.
      Vec4 c(Vec3(landColor) * land.shade[i], 1.0f);
      c.w = land.coverage[i] * landColor.w;
      if (!road.empty()) {
        const float d = roadDistance[i];
        paint(c, Vec3(0.96f), halfWidth + 1.5f - d);                // white verge
        paint(c, Vec3(0.20f, 0.20f, 0.22f), halfWidth + 0.5f - d);  // asphalt
        paint(c, Vec3(0.15f, 0.75f, 0.25f), markerCoverage(p - road.front(), marker));
        if (const float finish = markerCoverage(p - road.back(), marker); finish > 0.0f) {
          const bool dark = ((static_cast<int>(std::floor((p.x - road.back().x) / (marker * 0.7f))) +
                              static_cast<int>(std::floor((p.y - road.back().y) / (marker * 0.7f)))) &
                             1) != 0;
          c = over(c, dark ? Vec3(0.05f) : Vec3(1.0f), finish);  // chequered flag
        }
      }
      uint8_t* out = &picture->rgba[i * 4];
      for (int k = 0; k < 4; ++k) out[k] = unitToByte(std::clamp(c[k], 0.0f, 1.0f));
    }
  }
  return picture;
}

}  // namespace engine
