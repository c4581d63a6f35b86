// The game's clocks: scaled game time, unscaled frame duration and the fixed step.
#pragma once

namespace engine {

// Length of one physics step (s). The one place this project setting lives: 50 steps per second,
// the rate the bike's editor values (springs, dampers, smoothing rates per step) are tuned for.
inline constexpr float kFixedStepSeconds = 0.02f;

class Clock {
 public:
  // Longest unscaled frame duration the clocks accept (s); a longer stall (a debugger, a drag of
  // the window) counts as this much, so the race timer and physics do not jump.
  static constexpr float kMaxFrameSeconds = 1.0f / 3.0f;
  // Most fixed steps run in one frame; the rest of a backlog is dropped.
  static constexpr int kMaxFixedStepsPerFrame = 10;

  // Starts a frame that lasted `unscaledSeconds` of real time.
  void beginFrame(float unscaledSeconds);
  // Number of fixed steps this frame should run; consumes them from the accumulator.
  int takeFixedSteps();

  // Game clock: scaled frame time step (s); 0 while the time scale is 0.
  float deltaTime() const { return deltaTime_; }
  // Unscaled frame duration (s).
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  // Fixed step length (s).
  float fixedDeltaTime() const { return kFixedStepSeconds; }
  // Game seconds since start (scaled).
  double time() const { return time_; }
  // Real seconds since start.
  double unscaledTime() const { return unscaledTime_; }
  // Frames begun so far (the first frame is 1).
  long long frameCount() const { return frameCount_; }
  // Fixed steps run so far.
  long long fixedStepCount() const { return fixedStepCount_; }

  float timeScale() const { return timeScale_; }
  // Negative or non-finite scales are refused (kept at the old value).
  void setTimeScale(float scale);

 private:
  float timeScale_ = 1.0f;
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  double accumulator_ = 0.0;
  long long frameCount_ = 0;
  long long fixedStepCount_ = 0;
};

}  // namespace engine
