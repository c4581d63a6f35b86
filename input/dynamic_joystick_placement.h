// A touch stick that appears where the thumb lands: placed on a large touch area (the left half
// of the screen), it moves the stick's base under the finger on the press, drags the knob up to
// `m_MovementRange` from the press point, and writes that offset divided by the range into its
// emulated stick. Lifting the finger anywhere writes (0, 0) and puts base and knob back.
//
// Layout it expects: the area's rectangle on this object, the base a child of the area (so the
// base's local position and the area's local points share one space), the knob a child of the base.
#pragma once

#include "input/onscreen_control.h"
#include "platform/core/object.h"

namespace engine {
class RectTransform;
}

namespace Vorlo::InputSystem::OnScreen {

class DynamicJoystickPlacement : public OnScreenControl,
                                 public engine::PointerDownHandler,
                                 public engine::DragHandler,
                                 public engine::PointerUpHandler {
 public:
  // The knob; its parent is the stick's base (set in content).
  engine::Ref<engine::RectTransform> JoystickToMove;
  // How far the knob may move from the press point (canvas units of the area).
  float m_MovementRange = 50.0f;

  void onPointerDown(const engine::PointerEventData& event) override;
  void onDrag(const engine::PointerEventData& event) override;
  void onPointerUp(const engine::PointerEventData& event) override;

  void awake() override;
  void start() override;
  void onDisable() override;

 private:
  engine::RectTransform& Base();
  void Release();

  engine::Vec2 origLocalPos{0.0f};                    // the base's local position at rest
  engine::Vec2 m_PointerDownPos{0.0f};                // the press point in the area's space
  engine::Ref<engine::RectTransform> mRectTransform;  // the touch area
};

}  // namespace Vorlo::InputSystem::OnScreen
