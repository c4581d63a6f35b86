#include "input/vorlo_onscreen_button.h"

#include "platform/core/game_object.h"
#include "platform/ui/image.h"

namespace Vorlo::InputSystem::OnScreen {

// 1. When created: collect the images of the object and its children.
void VorloOnscreenButton::awake() {
  std::vector<engine::Image*> found;
  gameObject().getComponentsInChildren<engine::Image>(found, true);
  images.assign(found.begin(), found.end());
}

// 2. Pointer down: send scaleFactor and tint with `pressed`.
void VorloOnscreenButton::onPointerDown(const engine::PointerEventData& event) {
  if (!claim(event)) return;
  SendValueToControl(scaleFactor);
  Tint(pressed);
}

// 3. Pointer up: send 0 and tint with `normal`.
void VorloOnscreenButton::onPointerUp(const engine::PointerEventData& event) {
  if (!owns(event)) return;
  letGo();
  SendValueToControl(0.0f);
  Tint(normal);
}

void VorloOnscreenButton::onDisable() {
  if (!held()) return;
  letGo();
  SendValueToControl(0.0f);
  Tint(normal);
}

void VorloOnscreenButton::Tint(const engine::Color& color) {
  for (const engine::Ref<engine::Image>& image : images) {
    if (image) image->color = color;
  }
}

}  // namespace Vorlo::InputSystem::OnScreen
