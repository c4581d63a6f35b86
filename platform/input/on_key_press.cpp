/*
 * Each update polls the real and the emulated keyboard, merges them into one down state and
 * compares it with the previous update's to find the moment of pressing.
 */
#include "platform/input/on_key_press.h"

#include "platform/input/device_layout.h"
#include "platform/input/input_device.h"
#include "platform/input/input_system.h"

namespace engine {

void OnKeyPress::update() {
  InputSystem& input = InputSystem::ensure(scene());
  // Merged before the edge test, so pressing the key on one keyboard while the other already holds
  // it is no new press.
  const bool down = held(input.keyboard()) || held(input.emulatedDevice(keyboardLayout()));
  const bool pressed = down && !wasDown_;
  wasDown_ = down;
  if (pressed) onPressed.invoke();
}

bool OnKeyPress::held(InputDevice& keyboard) const {
  const InputControl* control = keyboard.findControl(key);
  // A name the device lacks reads as not held.
  return control && control->readFloat() >= 0.5f;
}

std::string keyNameProblem(const std::string& key) {
  const DeviceLayout& keyboard = keyboardLayout();
  const int index = keyboard.findControl(key);
  if (index >= 0 && isScalar(keyboard.controls[static_cast<std::size_t>(index)].kind)) return {};
  return "expected the name of a keyboard key (as in \"<Keyboard>/r\": \"r\"), got \"" + key + "\"";
}

}  // namespace engine
