#include "app/command_line.h"
#include "app/frontend/frontend.h"

namespace app {
namespace {

// No window and no GL: the scene's renderer keeps its null back end, the display service its
// headless defaults, and every frame lasts the same.
class HeadlessFrontend final : public Frontend {
 public:
  explicit HeadlessFrontend(const Options& options)
      : frameSeconds_(static_cast<float>(options.frameSeconds.value_or(1.0 / 60.0))) {}

  void attach(engine::Scene&) override {}
  float nextFrameSeconds() override { return frameSeconds_; }
  void afterFrame(engine::Scene&) override {}
  bool quitRequested() const override { return false; }
  int finish() override { return 0; }
  const char* modeName() const override { return "headless"; }

 private:
  float frameSeconds_;
};

}  // namespace

std::unique_ptr<Frontend> makeHeadlessFrontend(const Options& options) {
  return std::make_unique<HeadlessFrontend>(options);
}

}  // namespace app
