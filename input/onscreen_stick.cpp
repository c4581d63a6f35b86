/*
 * Turns one finger's drag into a stick value and moves the knob to match. A press claims the
 * pointer and fixes the origin that later drags measure from. Lifting the finger and disabling the
 * stick end in the same reset.
 */
#include "input/onscreen_stick.h"

#include <glm/geometric.hpp>

#include "platform/ui/rect_transform.h"

namespace Vorlo::InputSystem::OnScreen {

engine::Vec2 clampToRange(engine::Vec2 offset, float range) {
  // Written as a negated test so that a NaN range gives (0, 0) too.
  if (!(range > 0.0f)) return engine::Vec2(0.0f);
  const float length = glm::length(offset);
  // With range 50, (60, 80) has length 100 and is halved to (30, 40).
  return length > range ? offset * (range / length) : offset;
}

// 1. At start: remember the knob's rest position.
void OnScreenStick::start() { m_StartPos = engine::rectTransformOf(*this).anchoredPosition(); }

bool OnScreenStick::BasePoint(const engine::PointerEventData& event, engine::Vec2& point) {
  const engine::RectTransform* base = engine::rectTransformOf(*this).parentRect();
  return base && base->screenPointToLocalPoint(event.position, event.pressEventCamera.get(), point);
}

// 2. Pointer down: the press point in the base's space.
void OnScreenStick::onPointerDown(const engine::PointerEventData& event) {
  engine::Vec2 point;
  // Converting first means that a press which fails to convert claims nothing.
  if (!BasePoint(event, point) || !claim(event)) return;
  m_PointerDownPos = point;
}

// 3. Drag: knob at rest + d, send d / range.
void OnScreenStick::onDrag(const engine::PointerEventData& event) {
  engine::Vec2 point;
  if (!owns(event) || !BasePoint(event, point)) return;
  // Measuring from the press point keeps the knob from jumping to an off-centre finger.
  const engine::Vec2 d = clampToRange(point - m_PointerDownPos, movementRange);
  engine::rectTransformOf(*this).setAnchoredPosition(m_StartPos + d);
  SendValueToControl(movementRange > 0.0f ? d / movementRange : engine::Vec2(0.0f));
}

// 4. Pointer up: knob back to rest, send (0, 0).
void OnScreenStick::onPointerUp(const engine::PointerEventData& event) {
  if (owns(event)) Release();
}

void OnScreenStick::onDisable() {
  // An idle stick writes nothing when disabled.
  if (held()) Release();
}

void OnScreenStick::Release() {
  letGo();
  engine::rectTransformOf(*this).setAnchoredPosition(m_StartPos);
  SendValueToControl(engine::Vec2(0.0f));
}

}  // namespace Vorlo::InputSystem::OnScreen
