#include "platform/render/window_settings.h"

#include <memory>

#include "platform/core/scene.h"

namespace engine {

WindowSettings& windowSettings(Scene& scene) {
  if (auto* existing = scene.services().get<WindowSettings>()) return *existing;
  return *scene.services().add(std::make_unique<WindowSettings>());
}

}  // namespace engine
