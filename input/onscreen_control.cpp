/*
 * Passes touch values to the input system under the control's path and records which pointer holds
 * the control.
 */
#include "input/onscreen_control.h"

#include "platform/core/scene.h"
#include "platform/input/input_system.h"

namespace Vorlo::InputSystem::OnScreen {

void OnScreenControl::SendValueToControl(float value) {
  engine::InputSystem::ensure(scene()).setControl(m_ControlPath, value);
}

void OnScreenControl::SendValueToControl(engine::Vec2 value) {
  engine::InputSystem::ensure(scene()).setControl(m_ControlPath, value);
}

bool OnScreenControl::claim(const engine::PointerEventData& event) {
  // Until letGo() is called, a further down is refused, even from the same pointer.
  if (held_) return false;
  held_ = true;
  pointerId_ = event.pointerId;
  return true;
}

}  // namespace Vorlo::InputSystem::OnScreen
