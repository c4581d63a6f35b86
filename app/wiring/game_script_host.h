// The script runner's view of the running game: input devices, UI controls, the renderer's
// screenshots, float variables and rigid bodies.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/script/script_host.h"

namespace engine {
class Scene;
}

namespace app {

class GameScriptHost final : public ScriptHost {
 public:
  using VariableLookup = std::function<std::optional<float>(const std::string& name)>;

  // `canDraw`: whether the run has a window (a headless run takes no screenshots).
  GameScriptHost(engine::Scene& scene, bool canDraw, VariableLookup variables);

  std::string setControl(const std::string& path, const std::vector<float>& value) override;
  ClickResult click(const std::string& nameOrPath) override;
  std::optional<engine::Vec2> control(const std::string& path, std::string& error) override;
  std::string pointer(ScriptStep::PointerPhase phase, int id, const std::string& on, engine::Vec2 position) override;
  std::string screenshot(const std::string& file) override;
  std::optional<float> variable(const std::string& name) override;
  std::optional<engine::Vec3> velocityOf(engine::GameObject& object) override;
  std::string setAutopilot(bool on) override;

  // Takes the screenshot asked for during the frame; call after the frame is drawn and before it
  // is shown.
  void takePendingScreenshot();

 private:
  engine::Scene& scene_;
  bool canDraw_;
  VariableLookup variables_;
  std::string pendingScreenshot_;
};

}  // namespace app
