// Spherical interpolation of rotations without trigonometric calls: the animation blends, clip
// keys and rig constraints interpolate some two dozen rotations per rider frame, and acos plus three
// sines were a large part of that.
//
// Same contract as glm::slerp: the shorter way round, constant speed, a linear mix when the two
// are (nearly) equal; the result agrees with it to a few units in the last place.
#pragma once

#include "platform/math/types.h"

namespace engine {

namespace slerp_detail {

// sin(sqrt(u)) / sqrt(u) for u = angle^2 in [0, (pi/2)^2]: a Chebyshev fit of degree 4, within
// 5e-9 of the exact value over the whole range.
inline float sinc(float u) {
  return 0.999999996f + u * (-0.166666579f + u * (0.00833305009f + u * (-0.000198090111f + u * 2.60509296e-06f)));
}

// acos(c) / sqrt(1 - c) for c in [0, 1]; absolute error of acos under 2e-8 (Abramowitz and
// Stegun 4.4.46).
inline float acosBySqrt(float c) {
  return 1.5707963050f +
         c * (-0.2145988016f +
              c * (0.0889789874f +
                   c * (-0.0501743046f +
                        c * (0.0308918810f + c * (-0.0170881256f + c * (0.0066700901f + c * -0.0012624911f))))));
}

}  // namespace slerp_detail

// From `from` (t = 0) to `to` (t = 1).
inline Quat slerp(const Quat& from, const Quat& to, float t) {
  Quat z = to;
  float c = glm::dot(from, to);
  if (c < 0.0f) {
    z = -to;
    c = -c;
  }
  if (c > 1.0f - glm::epsilon<float>())
    return Quat(glm::mix(from.w, z.w, t), glm::mix(from.x, z.x, t), glm::mix(from.y, z.y, t), glm::mix(from.z, z.z, t));
  // sin(k angle) / sin(angle) = k sinc(k^2 angle^2) / sinc(angle^2), with angle^2 from the cosine.
  const float a = slerp_detail::acosBySqrt(c);
  const float angle2 = (1.0f - c) * a * a;
  const float u = 1.0f - t;
  const float inverse = 1.0f / slerp_detail::sinc(angle2);
  return from * (u * slerp_detail::sinc(u * u * angle2) * inverse) +
         z * (t * slerp_detail::sinc(t * t * angle2) * inverse);
}

}  // namespace engine
