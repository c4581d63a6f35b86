/*
 * Builds each trace line as an ordered JSON object and flushes it at once, so finished lines
 * survive an abrupt exit. Engine log messages arrive through a sink that captures this, which is
 * why the destructor removes it.
 */
#include "app/trace_writer.h"

#include "platform/core/clock.h"

namespace app {

TraceWriter::TraceWriter(const std::string& path, const engine::Clock& clock) : out_(path), clock_(clock) {
  if (!out_) return;
  logSink_ = engine::Log::addSink([this](engine::LogLevel level, std::string_view text) {
    write("log", {{"level", engine::logLevelName(level)}, {"text", std::string(text)}});
  });
}

TraceWriter::~TraceWriter() {
  if (logSink_) engine::Log::removeSink(logSink_);
}

void TraceWriter::write(const std::string& kind, const nlohmann::json& body) {
  // A log message raised inside a write comes back through the sink and is dropped here.
  if (!out_ || inWrite_) return;
  inWrite_ = true;
  nlohmann::ordered_json line;
  line["frame"] = clock_.frameCount();
  line["t"] = clock_.time();
  line["kind"] = kind;
  // A body key equal to a header key replaces its value in place, as "t" from writeEnd does.
  for (auto it = body.begin(); it != body.end(); ++it) line[it.key()] = it.value();
  // Invalid UTF-8 in a log text is replaced rather than aborting the trace.
  out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  out_.flush();
  inWrite_ = false;
}

void TraceWriter::writeEnd() { write("end", {{"frames", clock_.frameCount()}, {"t", clock_.time()}}); }

}  // namespace app
