// A press-and-hold touch button (accelerate, brake): writes `scaleFactor` into its emulated button
// while a finger holds it and 0 when that finger is lifted, wherever it is lifted; sliding off the
// button keeps it held. Its images take the `pressed` tint while held and `normal` otherwise.
//
// When the button is hidden or disabled while held (the HUD leaves at the finish), it lets go at
// once: its finger's lift would never reach it, and the bike would pedal on into the next ride.
#pragma once

#include <vector>

#include "input/onscreen_control.h"
#include "platform/core/object.h"
#include "platform/ui/color.h"

namespace engine {
class Image;
}

namespace Vorlo::InputSystem::OnScreen {

class VorloOnscreenButton : public OnScreenControl, public engine::PointerDownHandler, public engine::PointerUpHandler {
 public:
  // Value written while held; the Bike actions count only exactly 1 as pressed.
  float scaleFactor = 1.0f;
  // Tints of the button's images while released and while held.
  engine::Color normal = engine::kWhite;
  engine::Color pressed{0.7f, 0.7f, 0.7f, 1.0f};
  // Every image on the button's object and below it, found when the button is created.
  std::vector<engine::Ref<engine::Image>> images;

  void onPointerDown(const engine::PointerEventData& event) override;
  void onPointerUp(const engine::PointerEventData& event) override;

  void awake() override;
  void onDisable() override;

 private:
  void Tint(const engine::Color& color);
};

}  // namespace Vorlo::InputSystem::OnScreen
