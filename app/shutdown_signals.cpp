/*
 * Turns SIGINT and SIGTERM into a flag the main thread can poll. The constructor blocks both, a
 * watcher thread collects them with sigtimedwait and stores the number in signal_, and the
 * destructor sets done_ under mutex_ to release the watcher from either of its waits.
 */
#include "app/shutdown_signals.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace app {
namespace {

sigset_t quitSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

}  // namespace

ShutdownSignals::ShutdownSignals(std::chrono::milliseconds grace) : grace_(grace) {
  const sigset_t set = quitSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void ShutdownSignals::start() {
  if (!watcher_.joinable()) watcher_ = std::thread([this] { watch(); });
}

ShutdownSignals::~ShutdownSignals() {
  {
    std::lock_guard lock(mutex_);
    done_ = true;
  }
  finished_.notify_all();
  if (watcher_.joinable()) watcher_.join();
}

void ShutdownSignals::watch() {
  const sigset_t set = quitSignals();
  const timespec poll{0, 100'000'000};  // looks at done_ ten times a second
  int received = -1;
  while (received < 0) {
    {
      std::lock_guard lock(mutex_);
      if (done_) return;
    }
    // A timeout returns -1, so the loop goes round and rereads done_.
    received = sigtimedwait(&set, nullptr, &poll);
  }
  signal_.store(received);
  std::unique_lock lock(mutex_);
  // The predicate also covers a destructor that set done_ before this wait began.
  if (finished_.wait_for(lock, grace_, [this] { return done_; })) return;
  // Nothing from here may wait on a lock: the stuck main thread may hold any of them.
  char line[128];
  const int length = std::snprintf(line, sizeof line, "bikegame: did not stop in time after %s; ending now\n",
                                   received == SIGINT ? "SIGINT" : "SIGTERM");
  // write() takes no stdio lock, unlike fprintf. The exit status below is 130 for SIGINT (128 +
  // 2).
  if (length > 0) (void)!::write(STDERR_FILENO, line, static_cast<std::size_t>(length));
  ::_exit(128 + received);
}

}  // namespace app
