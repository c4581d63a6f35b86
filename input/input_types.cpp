/*
 * Registers the key shortcut and the touch controls with the type registry, giving each the fields
 * that content may set.
 */
#include "input/input_types.h"

#include "input/dynamic_joystick_placement.h"
#include "input/key_shortcut.h"
#include "input/onscreen_stick.h"
#include "input/vorlo_onscreen_button.h"
#include "platform/core/type_registry.h"
#include "platform/ui/rect_transform.h"

void registerInputTypes(engine::TypeRegistry& registry) {
  // Both fields are private; KeyShortcut names this function as a friend so that their member
  // pointers can be taken here.
  registry.add<KeyShortcut>("KeyShortcut").field("key", &KeyShortcut::key).field("Response", &KeyShortcut::Response);

  using namespace Vorlo::InputSystem::OnScreen;
  // The path field is registered once, on the base. The three controls below name OnScreenControl
  // as their base and add only their own fields.
  registry.add<OnScreenControl>("OnScreenControl").field("m_ControlPath", &OnScreenControl::m_ControlPath);
  registry.add<VorloOnscreenButton, OnScreenControl>("VorloOnscreenButton")
      .field("scaleFactor", &VorloOnscreenButton::scaleFactor)
      .field("normal", &VorloOnscreenButton::normal)
      .field("pressed", &VorloOnscreenButton::pressed);
  registry.add<OnScreenStick, OnScreenControl>("OnScreenStick").field("movementRange", &OnScreenStick::movementRange);
  registry.add<DynamicJoystickPlacement, OnScreenControl>("DynamicJoystickPlacement")
      .field("JoystickToMove", &DynamicJoystickPlacement::JoystickToMove)
      .field("m_MovementRange", &DynamicJoystickPlacement::m_MovementRange);
}
