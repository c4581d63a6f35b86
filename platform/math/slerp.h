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

// The part of a slerp that does not depend on the fraction: the arc's ends (the far one on the
// shorter side) and its squared angle. A caller that interpolates along one arc many times (an
// animation clip between two keys) keeps it and pays only pointOnArc per sample.
struct SlerpArc {
  Quat from{1.0f, 0.0f, 0.0f, 0.0f}, to{1.0f, 0.0f, 0.0f, 0.0f};
  float angle2 = 0.0f;   // squared angle between the ends
  float inverse = 1.0f;  // 1 / sinc(angle2)
  bool linear = true;    // (nearly) equal ends: a linear mix
};

inline SlerpArc slerpArc(const Quat& from, const Quat& to) {
  SlerpArc arc;
  arc.from = from;
  arc.to = to;
  float c = glm::dot(from, to);
  if (c < 0.0f) {
    arc.to = -to;
    c = -c;
  }
  arc.linear = c > 1.0f - glm::epsilon<float>();
  if (arc.linear) return arc;
  // sin(k angle) / sin(angle) = k sinc(k^2 angle^2) / sinc(angle^2), with angle^2 from the cosine.
  const float a = slerp_detail::acosBySqrt(c);
  arc.angle2 = (1.0f - c) * a * a;
  arc.inverse = 1.0f / slerp_detail::sinc(arc.angle2);
  return arc;
}

// The point at fraction `t` along the arc: the same value slerp(from, to, t) gives.
inline Quat pointOnArc(const SlerpArc& arc, float t) {
  const Quat& from = arc.from;
  const Quat& z = arc.to;
  if (arc.linear)
    return Quat(glm::mix(from.w, z.w, t), glm::mix(from.x, z.x, t), glm::mix(from.y, z.y, t), glm::mix(from.z, z.z, t));
  const float u = 1.0f - t;
  return from * (u * slerp_detail::sinc(u * u * arc.angle2) * arc.inverse) +
         z * (t * slerp_detail::sinc(t * t * arc.angle2) * arc.inverse);
}

// From `from` (t = 0) to `to` (t = 1).
inline Quat slerp(const Quat& from, const Quat& to, float t) { return pointOnArc(slerpArc(from, to), t); }

}  // namespace engine
