// How SIGINT and SIGTERM end the game: the frame loop sees quitRequested() and shuts down in
// order (the preference store saves on the way out); should that not finish within the grace
// period (the main thread stuck in a blocking read, say), the process ends anyway, so a signal
// always ends the game within about a second whatever it is doing.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace app {

class ShutdownSignals {
 public:
  // Blocks SIGINT and SIGTERM in this thread and every thread started after it, so construct it
  // before anything starts a thread. Signals stay pending until start().
  explicit ShutdownSignals(std::chrono::milliseconds grace);
  // Starts the watcher thread that takes the signals. Called once the display has been looked
  // for: opening the video system may fork (the session bus's autolaunch), and a child forked
  // while another thread of ours runs can deadlock on an allocator lock before it execs.
  void start();
  // The orderly shutdown is over: the watcher stops without ending the process.
  ~ShutdownSignals();
  ShutdownSignals(const ShutdownSignals&) = delete;
  ShutdownSignals& operator=(const ShutdownSignals&) = delete;

  bool quitRequested() const { return signal_.load() != 0; }
  // The signal that asked to quit (0: none), for the log line.
  int signalNumber() const { return signal_.load(); }

 private:
  void watch();

  std::chrono::milliseconds grace_;
  std::atomic<int> signal_{0};
  std::mutex mutex_;
  std::condition_variable finished_;
  bool done_ = false;
  std::thread watcher_;
};

}  // namespace app
