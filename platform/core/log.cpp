/*
 * Delivers each log line to stderr, unless silenced, and then to the registered sinks. One
 * process-wide LogState holds the sinks and the silence count that Log's static functions share.
 * LogCapture builds on the same functions: it registers a sink that stores lines and undoes its
 * own changes when it dies.
 */
#include "platform/core/log.h"

#include <atomic>
#include <cstdio>
#include <utility>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::pair<Log::SinkId, Log::Sink>> sinks;
  Log::SinkId nextId = 1;
  std::atomic<int> echoOff{0};  // counts callers that asked for silence
};

LogState& state() {
  // Built on first use, so logging also works from another file's static initialisers.
  static LogState s;
  return s;
}

}  // namespace

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Log::write(LogLevel level, std::string_view text) {
  LogState& s = state();
  // Copied under the lock and called outside it, so a sink may itself log or add and remove sinks
  // without deadlock; such changes take effect from the next write.
  std::vector<Sink> sinks;
  {
    std::lock_guard lock(s.mutex);
    sinks.reserve(s.sinks.size());
    for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
  }
  if (s.echoOff.load() == 0) {
    std::fprintf(stderr, "[%s] %.*s\n", logLevelName(level), static_cast<int>(text.size()), text.data());
  }
  for (auto& sink : sinks) sink(level, text);
}

Log::SinkId Log::addSink(Sink sink) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  const SinkId id = s.nextId++;
  s.sinks.emplace_back(id, std::move(sink));
  return id;
}

void Log::removeSink(SinkId id) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.sinks, [id](const auto& entry) { return entry.first == id; });
}

void Log::setEchoToStderr(bool echo) {
  LogState& s = state();
  if (echo) {
    // With two silencing captures the count is 2; when one ends it falls to 1 and stderr stays
    // quiet until the other ends.
    if (s.echoOff.load() > 0) s.echoOff.fetch_sub(1);
  } else {
    s.echoOff.fetch_add(1);
  }
}

LogCapture::LogCapture(bool silenceStderr) : restoreEcho_(silenceStderr) {
  if (silenceStderr) Log::setEchoToStderr(false);
  id_ = Log::addSink([this](LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text)});
  });
}

LogCapture::~LogCapture() {
  // The sink captures this, so it goes before the members do.
  Log::removeSink(id_);
  if (restoreEcho_) Log::setEchoToStderr(true);
}

std::vector<LogCapture::Line> LogCapture::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

int LogCapture::count(LogLevel level, std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const Line& line : lines_) {
    if (line.level == level && (fragment.empty() || line.text.find(fragment) != std::string::npos)) ++n;
  }
  return n;
}

void LogCapture::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace engine
