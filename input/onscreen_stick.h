// The fixed touch stick: sits on the knob, whose parent is the stick's base. A finger that presses
// the knob drags it up to `movementRange` from where it rests, and the stick writes the offset from
// the press point, divided by the range (length at most 1), into its emulated stick. Lifting the
// finger anywhere puts the knob back and writes (0, 0).
#pragma once

#include "input/onscreen_control.h"

namespace engine {
class RectTransform;
}

namespace Vorlo::InputSystem::OnScreen {

class OnScreenStick : public OnScreenControl,
                      public engine::PointerDownHandler,
                      public engine::DragHandler,
                      public engine::PointerUpHandler {
 public:
  // How far the knob may move from its rest point (canvas units of the base).
  float movementRange = 50.0f;

  void onPointerDown(const engine::PointerEventData& event) override;
  void onDrag(const engine::PointerEventData& event) override;
  void onPointerUp(const engine::PointerEventData& event) override;

  void start() override;
  void onDisable() override;

 private:
  // The screen point in the base's space; false when it cannot be converted.
  bool BasePoint(const engine::PointerEventData& event, engine::Vec2& point);
  void Release();

  engine::Vec2 m_StartPos{0.0f};        // the knob's anchored position at rest
  engine::Vec2 m_PointerDownPos{0.0f};  // the press point in the base's space
};

// Shortens `offset` to `range` when it is longer (a range of 0 or less gives (0, 0)).
engine::Vec2 clampToRange(engine::Vec2 offset, float range);

}  // namespace Vorlo::InputSystem::OnScreen
