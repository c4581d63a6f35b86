/*
 * Finds or creates two services kept per scene, so that callers holding the same scene share one
 * object of each kind.
 */
#include "platform/core/window_events.h"

#include <memory>

#include "platform/core/scene.h"

namespace engine {

WindowEvents& WindowEvents::of(const Scene& scene) { return scene.services().require<WindowEvents>(); }

WindowEvents& WindowEvents::ensure(Scene& scene) {
  if (auto* existing = scene.services().get<WindowEvents>()) return *existing;
  // Ownership moves into the scene's services; callers only hold a reference.
  return *scene.services().add(std::make_unique<WindowEvents>());
}

Display& Display::of(const Scene& scene) { return scene.services().require<Display>(); }

Display& Display::ensure(Scene& scene) {
  if (auto* existing = scene.services().get<Display>()) return *existing;
  return *scene.services().add(std::make_unique<Display>());
}

}  // namespace engine
