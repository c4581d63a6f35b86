#include "platform/core/window_events.h"

#include <memory>

#include "platform/core/scene.h"

namespace engine {

WindowEvents& windowEvents(Scene& scene) {
  if (auto* existing = scene.services().get<WindowEvents>()) return *existing;
  return *scene.services().add(std::make_unique<WindowEvents>());
}

Display& display(Scene& scene) {
  if (auto* existing = scene.services().get<Display>()) return *existing;
  return *scene.services().add(std::make_unique<Display>());
}

}  // namespace engine
