// Plays a script against the running game and writes what it did and saw into the trace.
//
// Due steps run in the input phase of the first frame whose time on the script's clock (game or
// unscaled) has reached their `at`; samples are taken at the end of the frame, after everything
// moved.
#pragma once

#include <string>
#include <vector>

#include "app/script/script.h"
#include "app/script/script_host.h"
#include "app/trace_writer.h"
#include "platform/core/frame_loop.h"

namespace engine {
class Scene;
}

namespace app {

class ScriptRunner final : public engine::FrameSystem {
 public:
  // `trace` may be null (nothing is written). The runner does not own its arguments.
  ScriptRunner(Script script, engine::Scene& scene, ScriptHost& host, TraceWriter* trace);

  void pollInput() override;
  void endFrame() override;

  // True once a quit step has run.
  bool quitRequested() const { return quit_; }
  // True when every step has run.
  bool finished() const { return next_ >= script_.steps.size(); }

 private:
  struct Sampling {
    std::vector<std::string> things;
    std::optional<double> every;
    double nextAt;
  };

  // Seconds since start on the script's clock.
  double now() const;
  void run(const ScriptStep& step);
  void sample(const std::string& what);

  Script script_;
  engine::Scene& scene_;
  ScriptHost& host_;
  TraceWriter* trace_;
  std::size_t next_ = 0;
  std::vector<Sampling> samplings_;
  bool quit_ = false;
};

}  // namespace app
