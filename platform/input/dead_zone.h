// The radial dead zone of a hardware stick: small deflections read as zero, the rest is rescaled
// so that the output still spans 0 to 1 and keeps the stick's direction.
#pragma once

#include "platform/math/types.h"

namespace engine {

// `raw` with each component in [-1, 1]; `inner` and `outer` are fractions of full deflection
// (inner < outer): below `inner` the result is zero, from `outer` on its length is 1.
Vec2 applyRadialDeadZone(Vec2 raw, float inner, float outer);

// `value` scaled by `sensitivity`, kept within full deflection (length 1) in the same direction.
Vec2 applyStickSensitivity(Vec2 value, float sensitivity);

}  // namespace engine
