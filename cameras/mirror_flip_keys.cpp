/*
 * Turns held keys into single presses by comparing each key's state with that of the frame before,
 * and toggles the matching flip on the mirror camera.
 */
#include "cameras/mirror_flip_keys.h"

#include "platform/input/device_layout.h"
#include "platform/input/input_device.h"
#include "platform/input/input_system.h"

bool MirrorFlipKeys::held(const std::string& key) const {
  engine::InputSystem& input = engine::InputSystem::ensure(scene());
  // A key counts as held if either keyboard reports it, so pressing it on one while the other
  // holds it is no new press.
  for (engine::InputDevice* keyboard : {&input.keyboard(), &input.emulatedDevice(engine::keyboardLayout())}) {
    const engine::InputControl* control = keyboard->findControl(key);
    if (control && control->readFloat() >= 0.5f) return true;
  }
  return false;
}

void MirrorFlipKeys::update() {
  const bool horizontal = held(horizontalKey);
  const bool vertical = held(verticalKey);
  const bool pressHorizontal = horizontal && !horizontalWasHeld_;
  const bool pressVertical = vertical && !verticalWasHeld_;
  horizontalWasHeld_ = horizontal;
  verticalWasHeld_ = vertical;
  if (pressHorizontal) mirror->ToggleFlipHorizontal();
  if (pressVertical) mirror->ToggleFlipVertical();
}
