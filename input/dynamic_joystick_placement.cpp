#include "input/dynamic_joystick_placement.h"

#include "input/onscreen_stick.h"
#include "platform/core/errors.h"
#include "platform/ui/rect_transform.h"

namespace Vorlo::InputSystem::OnScreen {

// 1. When created: the touch area's own rectangle.
void DynamicJoystickPlacement::awake() { mRectTransform = &engine::rectTransformOf(*this); }

// A knob without a parent rectangle is a content fault: a missing-reference error for the hook.
engine::RectTransform& DynamicJoystickPlacement::Base() {
  engine::RectTransform* base = JoystickToMove.deref().parentRect();
  if (!base) throw engine::MissingReferenceError("DynamicJoystickPlacement: the knob has no base above it");
  return *base;
}

// 2. At start: the base's rest position.
void DynamicJoystickPlacement::start() {
  const engine::Vec3 p = Base().localPosition();
  origLocalPos = {p.x, p.y};
}

// 3. Pointer down: the press point p in the area; the base moves under the finger.
void DynamicJoystickPlacement::onPointerDown(const engine::PointerEventData& event) {
  engine::Vec2 p;
  if (!mRectTransform.deref().screenPointToLocalPoint(event.position, event.pressEventCamera.get(), p)) return;
  engine::RectTransform& base = Base();
  if (!claim(event)) return;
  m_PointerDownPos = p;
  base.setLocalPosition({p.x, p.y, 0.0f});
}

// 4. Drag: knob at d from the base's centre, send d / range.
void DynamicJoystickPlacement::onDrag(const engine::PointerEventData& event) {
  engine::Vec2 q;
  if (!owns(event) ||
      !mRectTransform.deref().screenPointToLocalPoint(event.position, event.pressEventCamera.get(), q)) {
    return;
  }
  const engine::Vec2 d = clampToRange(q - m_PointerDownPos, m_MovementRange);
  JoystickToMove.deref().setAnchoredPosition(d);
  SendValueToControl(m_MovementRange > 0.0f ? d / m_MovementRange : engine::Vec2(0.0f));
}

// 5. Pointer up: send (0, 0), base and knob back to rest.
void DynamicJoystickPlacement::onPointerUp(const engine::PointerEventData& event) {
  if (owns(event)) Release();
}

void DynamicJoystickPlacement::onDisable() {
  if (held()) Release();
}

void DynamicJoystickPlacement::Release() {
  letGo();
  SendValueToControl(engine::Vec2(0.0f));
  Base().setLocalPosition({origLocalPos.x, origLocalPos.y, 0.0f});
  JoystickToMove.deref().setAnchoredPosition(engine::Vec2(0.0f));
}

}  // namespace Vorlo::InputSystem::OnScreen
