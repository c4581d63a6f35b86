/*
 * Advances a value by one step of a critically damped spring, the caller's rate carrying the
 * velocity between calls; the angle version runs the same step towards an unwrapped goal.
 */
#include "platform/math/smoothing.h"

#include <algorithm>

#include "platform/math/angles.h"

namespace engine {

float smooth(float current, float goal, float& rate, float smoothTime, float dt) {
  const float t = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / t;
  const float x = omega * dt;
  // Approximates exp(-x) without a call to exp; for x >= 0 it stays within (0, 1], so long frames
  // damp rather than blow up.
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float c = current - goal;
  const float k = (rate + omega * c) * dt;
  rate = (rate - omega * k) * e;
  float result = goal + (c + k) * e;
  const bool goalAbove = goal > current;
  if ((goalAbove && result > goal) || (!goalAbove && result <= goal)) {
    result = goal;
    rate = 0.0f;
  }
  return result;
}

float smoothAngle(float current, float goal, float& rate, float smoothTime, float dt) {
  // From 350 to 10 the goal passed on is 370, so the result can leave [0, 360).
  return smooth(current, current + deltaAngle(current, goal), rate, smoothTime, dt);
}

}  // namespace engine
