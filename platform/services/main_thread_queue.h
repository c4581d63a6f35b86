// Hands work from background threads to the main thread: any thread posts, the main thread pumps
// once per frame. This is how every service delivers its notifications, so game code only ever
// runs on the main thread.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  using Task = std::function<void()>;

  // Queues `task` for the next pump. Any thread.
  void post(Task task);
  // Runs, in posting order, the tasks posted before this call; a task posted meanwhile waits for
  // the next pump. An error thrown by a task is logged and the others still run. Main thread.
  // Allocates nothing once the queue has seen its largest batch.
  void pump();
  // Drops every queued task unrun (a service shutting down).
  void clear();

 private:
  std::mutex mutex_;
  std::vector<Task> pending_;
  std::vector<Task> running_;  // main thread only; kept to reuse its capacity
};

}  // namespace engine
