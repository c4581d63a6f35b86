/*
 * Makes the controls screen known to the type registry under a fixed name, with the references
 * that content fills in and the methods that its controls can call.
 */
#include "input/controls_types.h"

#include "input/controls_screen.h"
#include "platform/core/type_registry.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

void registerControlsTypes(engine::TypeRegistry& registry) {
  // The strings are the names the registry knows, separate from the C++ members they point to: a
  // renamed member can keep its string. Running state such as the bindings and the waiting row is
  // not registered.
  registry.add<ControlsScreen>("ControlsScreen")
      .field("keyboardLabels", &ControlsScreen::keyboardLabels)
      .field("gamepadLabels", &ControlsScreen::gamepadLabels)
      .field("message", &ControlsScreen::message)
      .field("deadZoneSlider", &ControlsScreen::deadZoneSlider)
      .field("deadZoneValue", &ControlsScreen::deadZoneValue)
      .field("sensitivitySlider", &ControlsScreen::sensitivitySlider)
      .field("sensitivityValue", &ControlsScreen::sensitivityValue)
      .field("rumbleToggle", &ControlsScreen::rumbleToggle)
      .field("reduceMotionToggle", &ControlsScreen::reduceMotionToggle)
      .method("RebindKeyboard", &ControlsScreen::RebindKeyboard)
      .method("RebindGamepad", &ControlsScreen::RebindGamepad)
      .method("ResetBindings", &ControlsScreen::ResetBindings)
      .method("SetRumble", &ControlsScreen::SetRumble)
      .method("SetReduceMotion", &ControlsScreen::SetReduceMotion)
      .method("Close", &ControlsScreen::Close);
}
