/*
 * One thread sleeps until the earliest job in the heap is due, runs it and looks again; mutex_
 * guards the heap, the sequence counter and the stop flag.
 */
#include "platform/services/background_timer.h"

namespace engine {

BackgroundTimer::BackgroundTimer() : thread_([this] { run(); }) {}

BackgroundTimer::~BackgroundTimer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void BackgroundTimer::runAfter(double seconds, std::function<void()> work) {
  const auto delay = std::chrono::duration<double>(seconds > 0.0 ? seconds : 0.0);
  {
    std::lock_guard lock(mutex_);
    jobs_.push(
        {std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(delay),
         nextSequence_++, std::move(work)});
  }
  wake_.notify_all();
}

void BackgroundTimer::run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (jobs_.empty()) {
      wake_.wait(lock);
      continue;
    }
    if (std::chrono::steady_clock::now() < jobs_.top().due) {
      wake_.wait_until(lock, jobs_.top().due);
      continue;
    }
    // top() is const, hence the cast. Moving only the work leaves due and sequence, which order
    // the heap, intact for pop().
    std::function<void()> work = std::move(const_cast<Job&>(jobs_.top()).work);
    jobs_.pop();
    // Unlocked so that the work can call runAfter without deadlock.
    lock.unlock();
    work();
    lock.lock();
  }
}

}  // namespace engine
