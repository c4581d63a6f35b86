// The smoothing of a digital or analog axis into a value that ramps towards the input and falls
// back to 0 when it is released, never past 0.
#pragma once

#include "platform/math/types.h"

// Moves `axis` by rawVal.x × sensitivity × seconds while rawVal.x is not 0 (clamped to [-1, 1]);
// otherwise shrinks its size by gravity × seconds towards 0 (0 stays 0). rawVal.y is not used.
// Returns the new `axis`. `seconds` is the duration the step stands for (s).
float smoothRawAxis(engine::Vec2 rawVal, float& axis, float sensitivity, float gravity, float seconds);
