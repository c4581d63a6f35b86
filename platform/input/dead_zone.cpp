/*
 * Rescales stick vectors by length alone, so x and y keep their ratio.
 */
#include "platform/input/dead_zone.h"

#include <algorithm>

namespace engine {

Vec2 applyRadialDeadZone(Vec2 raw, float inner, float outer) {
  const float length = glm::length(raw);
  // The second test keeps a zero vector from the division below when `inner` is negative.
  if (length <= inner || length <= 0.0f) return Vec2(0.0f);
  const float span = std::max(outer - inner, 1e-6f);
  // With `inner` 0.2 and `outer` 1.0, length 0.6 gives 0.4 / 0.8 = 0.5.
  const float scaled = std::min((length - inner) / span, 1.0f);
  return raw * (scaled / length);
}

Vec2 applyStickSensitivity(Vec2 value, float sensitivity) {
  const Vec2 scaled = value * std::max(sensitivity, 0.0f);
  const float length = glm::length(scaled);
  return length > 1.0f ? scaled / length : scaled;
}

}  // namespace engine
