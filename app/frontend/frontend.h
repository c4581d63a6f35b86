// The two ways bikegame meets the outside world: a window with GL drawing, or none at all
// (headless: no SDL video, no GL, a fixed frame duration, a deterministic run).
#pragma once

#include <memory>

namespace engine {
class Scene;
}

namespace app {

struct Options;

class Frontend {
 public:
  virtual ~Frontend() = default;

  // Joins the scene before its content is built: installs the drawing back end and the input
  // phase's event polling, and fills the display service. Throws engine::EngineError when the
  // drawing cannot start.
  virtual void attach(engine::Scene& scene) = 0;
  // Duration (s) of the frame about to run.
  virtual float nextFrameSeconds() = 0;
  // After the frame loop's frame: screenshots, then showing the frame.
  virtual void afterFrame(engine::Scene& scene) = 0;
  // The player closed the window, or a --screenshot run has taken its picture.
  virtual bool quitRequested() const = 0;
  // Ends the run: the exit status (non-zero when an asked-for screenshot failed or was never
  // reached).
  virtual int finish() = 0;
  // "headless" or "window".
  virtual const char* modeName() const = 0;
};

std::unique_ptr<Frontend> makeHeadlessFrontend(const Options& options);
// Opens the window; throws engine::EngineError when it cannot.
std::unique_ptr<Frontend> makeWindowFrontend(const Options& options);

}  // namespace app
