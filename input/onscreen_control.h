// Shared base of the touch controls drawn on the HUD: each drives one control of the emulated
// keyboard or gamepad by path ("<Gamepad>/buttonEast", "<Gamepad>/leftStick"), so the Bike actions
// read a touch exactly as they read a key or a real stick and the bike needs no touch code.
//
// Each control follows one finger at a time: the pointer that pressed it. Other fingers that land
// on it while it is held are ignored, so lifting them never releases it.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/math/types.h"
#include "platform/ui/pointer_events.h"

namespace Vorlo::InputSystem::OnScreen {

class OnScreenControl : public engine::Component {
 public:
  // Path of the emulated control this one writes (set in content).
  std::string m_ControlPath;

  // Whether a finger holds the control.
  bool held() const { return held_; }

 protected:
  OnScreenControl() = default;

  // Writes a button's value into the emulated control; a path naming no such control throws.
  void SendValueToControl(float value);
  // Writes a stick's value into the emulated control.
  void SendValueToControl(engine::Vec2 value);

  // Takes the pointer of a down when no other finger holds the control; false to ignore it.
  bool claim(const engine::PointerEventData& event);
  // Whether the event comes from the finger that holds the control.
  bool owns(const engine::PointerEventData& event) const { return held_ && event.pointerId == pointerId_; }
  void letGo() { held_ = false; }

 private:
  bool held_ = false;
  long long pointerId_ = 0;
};

}  // namespace Vorlo::InputSystem::OnScreen
