// The frame durations a headless run may take, from `--frame-dt` or from a run file: below 0.1 ms
// a frame hardly moves the clock (1e-300 rounds to nothing as a float) and the run never ends;
// above a second the fixed steps of one frame pile up.
#pragma once

namespace replay {

inline constexpr double kShortestFrameSeconds = 1e-4;
inline constexpr double kLongestFrameSeconds = 1.0;

inline bool isUsableFrameDuration(double seconds) {
  return seconds >= kShortestFrameSeconds && seconds <= kLongestFrameSeconds;
}

}  // namespace replay
