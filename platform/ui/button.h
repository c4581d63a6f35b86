// A push button: tinted while pressed, calls its onClick listeners when clicked (pointer down and
// up over it), confirmed from the keyboard or gamepad, or pressed by a script.
#pragma once

#include "platform/core/listener_list.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/selectable.h"

namespace engine {

class Button final : public Selectable, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
 public:
  // Called on every click, in order.
  ListenerList<> onClick;

  bool press() override;

  void onPointerDown(const PointerEventData& event) override;
  void onPointerUp(const PointerEventData& event) override;
  void onPointerClick(const PointerEventData& event) override;
};

}  // namespace engine
