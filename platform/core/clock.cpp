/*
 * Turns real frame lengths into scaled and unscaled time and a backlog of game time, which
 * takeFixedSteps pays out as whole physics steps.
 */
#include "platform/core/clock.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Clock::beginFrame(float unscaledSeconds) {
  if (!std::isfinite(unscaledSeconds) || unscaledSeconds < 0.0f) unscaledSeconds = 0.0f;
  unscaledDeltaTime_ = std::min(unscaledSeconds, kMaxFrameSeconds);
  deltaTime_ = unscaledDeltaTime_ * timeScale_;
  time_ += deltaTime_;
  unscaledTime_ += unscaledDeltaTime_;
  accumulator_ += deltaTime_;
  ++frameCount_;
}

int Clock::takeFixedSteps() {
  // A tiny tolerance keeps 1/60 s frames from drifting a step late through rounding.
  const double step = kFixedStepSeconds;
  int steps = static_cast<int>(std::floor((accumulator_ + 1e-9) / step));
  // The whole backlog is taken off before the cap, so excess steps are lost, not carried over: 1/3
  // s from empty gives 16 steps, of which 10 run.
  accumulator_ -= steps * step;
  if (accumulator_ < 0.0) accumulator_ = 0.0;
  if (steps > kMaxFixedStepsPerFrame) steps = kMaxFixedStepsPerFrame;
  fixedStepCount_ += steps;
  return steps;
}

void Clock::setTimeScale(float scale) {
  if (std::isfinite(scale) && scale >= 0.0f) timeScale_ = scale;
}

}  // namespace engine
