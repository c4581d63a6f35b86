// Writes the run's trace: one JSON object per line, each with the frame number, the game time and
// a kind ("log", "event", "sample", "end", ...).
#pragma once

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace engine {
class Clock;
}

namespace app {

class TraceWriter {
 public:
  // Opens `path` for writing; check ok() before use.
  TraceWriter(const std::string& path, const engine::Clock& clock);
  ~TraceWriter();
  TraceWriter(const TraceWriter&) = delete;
  TraceWriter& operator=(const TraceWriter&) = delete;

  bool ok() const { return static_cast<bool>(out_); }

  // Writes one line of `kind` with the fields of `body` after frame, t and kind.
  void write(const std::string& kind, const nlohmann::json& body = nlohmann::json::object());
  // The last line.
  void writeEnd();

 private:
  std::ofstream out_;
  const engine::Clock& clock_;
  engine::Log::SinkId logSink_ = 0;
  bool inWrite_ = false;  // a write that logs must not recurse
};

}  // namespace app
