/*
 * Appends quads to shared vertex and index arrays, extending the last run while the texture stays
 * the same, so drawing order is kept.
 */
#include "platform/ui/draw_list.h"

namespace engine {

void UiDrawList::clear() {
  vertices_.clear();
  indices_.clear();
  runs_.clear();
}

void UiDrawList::addQuad(const Vec3 corners[4], Vec2 uvMin, Vec2 uvMax, const Color& color, const Sprite& texture) {
  if (color.w <= 0.0f) return;
  const auto base = static_cast<uint32_t>(vertices_.size());
  vertices_.push_back({Vec2(corners[0]), {uvMin.x, uvMin.y}, color});
  vertices_.push_back({Vec2(corners[1]), {uvMin.x, uvMax.y}, color});
  vertices_.push_back({Vec2(corners[2]), {uvMax.x, uvMax.y}, color});
  vertices_.push_back({Vec2(corners[3]), {uvMax.x, uvMin.y}, color});
  if (runs_.empty() || runs_.back().texture != texture) {
    runs_.push_back({texture, static_cast<int>(indices_.size()), 0});
  }
  // Two triangles share the diagonal from corner 0 to corner 2; a second quad, with base 4, gets 4
  // 5 6 and 4 6 7.
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
  runs_.back().indexCount += 6;
}

}  // namespace engine
