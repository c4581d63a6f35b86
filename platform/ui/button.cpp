/*
 * Pointer clicks go through press(), so they obey the same isInteractive() check; a release clears
 * the pressed state even when interaction is off.
 */
#include "platform/ui/button.h"

namespace engine {

bool Button::press() {
  if (!isInteractive()) return false;
  onClick.invoke("Button.onClick", this);
  return true;
}

void Button::onPointerDown(const PointerEventData&) {
  if (interactable()) setPressed(true);
}

void Button::onPointerUp(const PointerEventData&) { setPressed(false); }

void Button::onPointerClick(const PointerEventData&) { press(); }

}  // namespace engine
