// One background thread that runs work after a delay: the house-ads service uses it for its
// latencies and for the work a real ad network would do off the main thread. Work runs on the
// timer's thread and hands its results to the main thread itself (MainThreadQueue).
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace engine {

class BackgroundTimer {
 public:
  BackgroundTimer();
  // Stops at once: work not yet due is dropped; work that is running is waited for.
  ~BackgroundTimer();
  BackgroundTimer(const BackgroundTimer&) = delete;
  BackgroundTimer& operator=(const BackgroundTimer&) = delete;

  // Runs `work` on the timer's thread `seconds` from now (at once when 0 or less). Any thread.
  void runAfter(double seconds, std::function<void()> work);

 private:
  using TimePoint = std::chrono::steady_clock::time_point;
  struct Job {
    TimePoint due;
    unsigned long long sequence;  // keeps jobs due at the same time in order
    std::function<void()> work;
    bool operator>(const Job& other) const { return due != other.due ? due > other.due : sequence > other.sequence; }
  };
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::priority_queue<Job, std::vector<Job>, std::greater<>> jobs_;
  unsigned long long nextSequence_ = 0;
  bool stopping_ = false;
  std::thread thread_;  // last: starts after the members it uses exist
};

}  // namespace engine
