// The engine log: info, warning and error lines, delivered to every registered sink.
//
// The log is process-wide, like stderr: any layer may write to it without being handed a logger.
// Sinks are called on the thread that logs; the game logs from the main thread only, and services
// with background threads hand their messages to the main thread before logging them.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// "info", "warning" or "error".
const char* logLevelName(LogLevel level);

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;
  using SinkId = int;

  static void info(std::string_view text) { write(LogLevel::Info, text); }
  static void warning(std::string_view text) { write(LogLevel::Warning, text); }
  static void error(std::string_view text) { write(LogLevel::Error, text); }
  static void write(LogLevel level, std::string_view text);

  // Adds a sink; returns an id for removeSink.
  static SinkId addSink(Sink sink);
  static void removeSink(SinkId id);

  // Whether lines also go to stderr (on by default; tests and the trace writer may turn it off).
  static void setEchoToStderr(bool echo);
};

// Collects log lines while it lives; for tests and for tools that inspect what was logged.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  explicit LogCapture(bool silenceStderr = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Line> lines() const;
  // Number of lines of `level` (optionally containing `fragment`).
  int count(LogLevel level, std::string_view fragment = {}) const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
  Log::SinkId id_;
  bool restoreEcho_;
};

}  // namespace engine
