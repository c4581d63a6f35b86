// The two-dimensional composite: a vector made of up to four directional parts (buttons or axes).
#pragma once

#include "platform/math/types.h"

namespace engine {

enum class Vector2Mode {
  DigitalNormalized = 0,  // each part pressed (>= 0.5) or not; the result has length 1 or 0
  Digital = 1,            // each part pressed or not; not normalised ((1, 1) on a diagonal)
  Analog = 2,             // each part's value passes through; not normalised
};

enum class CompositePart { Up = 0, Down = 1, Left = 2, Right = 3 };

// The composite's value from its parts' values.
Vec2 composeVector2(Vector2Mode mode, float up, float down, float left, float right);

}  // namespace engine
