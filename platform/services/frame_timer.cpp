#include "platform/services/frame_timer.h"

#include <algorithm>
#include <iterator>

namespace engine {

void FrameTimer::runAfter(double seconds, std::function<void()> work) {
  jobs_.push_back({now_ + std::max(seconds, 0.0), nextSequence_++, std::move(work)});
}

void FrameTimer::advance(double seconds) {
  now_ += std::max(seconds, 0.0);
  // Taken out first: the work may ask for more, which then waits for a later advance.
  std::vector<Job> due;
  const auto later = std::stable_partition(jobs_.begin(), jobs_.end(), [this](const Job& j) { return j.due > now_; });
  std::move(later, jobs_.end(), std::back_inserter(due));
  jobs_.erase(later, jobs_.end());
  std::sort(due.begin(), due.end(),
            [](const Job& a, const Job& b) { return a.due != b.due ? a.due < b.due : a.sequence < b.sequence; });
  for (Job& job : due) job.work();
}

}  // namespace engine
