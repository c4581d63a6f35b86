/*
 * Looks the settings up among the scene's services, so that all callers share one object, which
 * starts with the struct's defaults.
 */
#include "platform/render/window_settings.h"

#include <memory>

#include "platform/core/scene.h"

namespace engine {

WindowSettings& WindowSettings::of(const Scene& scene) { return scene.services().require<WindowSettings>(); }

WindowSettings& WindowSettings::ensure(Scene& scene) {
  if (auto* existing = scene.services().get<WindowSettings>()) return *existing;
  return *scene.services().add(std::make_unique<WindowSettings>());
}

}  // namespace engine
