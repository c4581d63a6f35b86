/*
 * Converts the minimum finger size to pixels and grows a graphic's screen bounds to it.
 */
#include "platform/ui/touch_size.h"

#include <algorithm>
#include <cmath>

#include "platform/core/window_events.h"
#include "platform/ui/graphic.h"

namespace engine {

float minimumTouchPixels(const Display& display) {
  const float dpi =
      std::isfinite(display.dotsPerInch) && display.dotsPerInch > 0.0f ? display.dotsPerInch : kDefaultDotsPerInch;
  // At 160 dots per inch this is 9 / 25.4 * 160, about 56.7 pixels.
  return kMinimumTouchMillimetres / 25.4f * dpi;
}

Rect touchArea(Graphic& graphic, float minimumPixels) {
  Vec3 corners[4];
  graphic.rectTransform().worldCorners(corners);
  Vec2 low(corners[0]), high(corners[0]);
  // Taking the extremes of all corners also covers a rotated graphic.
  for (const Vec3& c : corners) {
    low = glm::min(low, Vec2(c));
    high = glm::max(high, Vec2(c));
  }
  const Vec2 centre = (low + high) * 0.5f;
  // Each axis grows separately: 20 x 100 with a minimum of 57 becomes 57 x 100.
  const Vec2 size = glm::max(high - low, Vec2(minimumPixels));
  return Rect{centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
}

}  // namespace engine
