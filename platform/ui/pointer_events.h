// Pointer events of the interface (mouse and touch) and the handler interfaces that components
// implement to receive them.
//
// A press goes to the topmost rectangle that catches presses under the pointer; the event then
// reaches the nearest object, from that rectangle up its parents, with a component that handles
// it, and every such component on that object receives it. The up goes to the object that got
// the down, wherever the pointer is lifted; a click follows when the pointer is lifted over the
// same clickable object. Components that are not active and enabled receive nothing.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/types.h"

namespace engine {

// Pointer id of the mouse's left button; touches use their finger ids (0 and up).
inline constexpr long long kMousePointerId = -1;

struct PointerEventData {
  long long pointerId = kMousePointerId;
  Vec2 position{0.0f};       // current position (screen pixels, y up, origin lower left)
  Vec2 pressPosition{0.0f};  // where the pointer went down (screen pixels)
  Vec2 delta{0.0f};          // movement since the last event of this pointer (screen pixels)
  // The camera of the canvas that was pressed; empty for screen-overlay canvases.
  Ref<Component> pressEventCamera;
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void onPointerDown(const PointerEventData& event) = 0;
};

class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void onPointerUp(const PointerEventData& event) = 0;
};

// Every move of a pressed pointer, from the press on, however small.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void onDrag(const PointerEventData& event) = 0;
};

class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void onPointerClick(const PointerEventData& event) = 0;
};

}  // namespace engine
