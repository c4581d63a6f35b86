// Work run after a delay counted in frame time rather than on the wall clock: in a headless run
// the ads service's latencies come due on the same frame however fast the machine runs, so the
// same script gives the same run. The work runs on the thread that advances the timer, in the
// order it comes due (in the order asked for when due together).
#pragma once

#include <functional>
#include <vector>

namespace engine {

class FrameTimer {
 public:
  // Runs `work` once `seconds` (0 or less: the next advance) have passed.
  void runAfter(double seconds, std::function<void()> work);
  // Lets `seconds` pass and runs the work that came due; work it asks for in turn waits for the
  // next advance at the earliest.
  void advance(double seconds);

 private:
  struct Job {
    double due;
    unsigned long long sequence;
    std::function<void()> work;
  };
  double now_ = 0.0;
  unsigned long long nextSequence_ = 0;
  std::vector<Job> jobs_;
};

}  // namespace engine
