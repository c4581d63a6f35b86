#include "platform/services/main_thread_queue.h"

#include "platform/core/hook_guard.h"

namespace engine {

void MainThreadQueue::post(Task task) {
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(task));
}

void MainThreadQueue::pump() {
  {
    std::lock_guard lock(mutex_);
    if (pending_.empty()) return;
    running_.swap(pending_);
  }
  for (Task& task : running_) runGuarded("service notification", nullptr, task);
  running_.clear();
}

void MainThreadQueue::clear() {
  std::lock_guard lock(mutex_);
  pending_.clear();
}

}  // namespace engine
