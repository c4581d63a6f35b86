/*
 * Ramps an axis value with the input and shrinks its size back to zero on release.
 */
#include "vehicle/axis_smoother.h"

#include <algorithm>
#include <cmath>

float smoothRawAxis(engine::Vec2 rawVal, float& axis, float sensitivity, float gravity, float seconds) {
  if (rawVal.x != 0.0f) {
    axis = std::clamp(axis + rawVal.x * sensitivity * seconds, -1.0f, 1.0f);
  } else {
    const float sign = axis < 0.0f ? -1.0f : 1.0f;
    // Clamping the size before restoring the sign stops 0.1 - 0.3 at 0.
    axis = std::clamp(std::abs(axis) - seconds * gravity, 0.0f, 1.0f) * sign;
  }
  return axis;
}
