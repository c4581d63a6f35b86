// Unit length for the vectors and quaternions that the rig's solvers compose every frame, with
// fewer square roots and divisions than glm::normalize and normalizeOrZero: those long-latency
// operations sit on the solvers' dependency chains, dozens of them per rider frame. The results
// agree with the exact ones to rounding.
#pragma once

#include <cmath>

#include "platform/math/types.h"
#include "platform/math/vectors.h"

namespace engine {

// normalizeOrZero's rule (zero below a length of 0.00001) with one division instead of three.
inline Vec3 unitOrZero(const Vec3& v) {
  const float lengthSq = glm::dot(v, v);
  if (lengthSq < kNormalizeEpsilon * kNormalizeEpsilon) return Vec3(0.0f);
  return v * (1.0f / std::sqrt(lengthSq));
}

// `q` brought back to unit length when it is within rounding of it already (a product or a slerp
// of a few unit quaternions): one Newton step towards 1 / |q|, without a square root or a
// division. For |q|^2 = 1 + e the step is off by 3e^2/8, below float rounding while |e| < 1e-4;
// a quaternion of any other length needs glm::normalize.
inline Quat renormalized(const Quat& q) { return q * (1.5f - 0.5f * glm::dot(q, q)); }

}  // namespace engine
