#include "platform/input/vector2_composite.h"

namespace engine {
namespace {
constexpr float kPressPoint = 0.5f;  // a part counts as pressed from half its travel
float pressed(float value) { return value >= kPressPoint ? 1.0f : 0.0f; }
}  // namespace

Vec2 composeVector2(Vector2Mode mode, float up, float down, float left, float right) {
  if (mode == Vector2Mode::Analog) return Vec2(right - left, up - down);
  const Vec2 digital(pressed(right) - pressed(left), pressed(up) - pressed(down));
  if (mode == Vector2Mode::Digital || digital == Vec2(0.0f)) return digital;
  return glm::normalize(digital);
}

}  // namespace engine
