/*
 * Keeps the interactable, pressed and focused flags and turns them into one tint on the target
 * graphic. Each setter ends in applyTint, so the tint follows the flags.
 */
#include "platform/ui/selectable.h"

#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"

namespace engine {

void Selectable::awake() {
  if (!targetGraphic) targetGraphic = getComponent<Graphic>();
}

void Selectable::onEnable() { applyTint(); }

void Selectable::onDisable() {
  // Cleared so that a control disabled in mid-press does not come back pressed or focused.
  pressed_ = false;
  focused_ = false;
  applyTint();
}

void Selectable::setInteractable(bool interactable) {
  interactable_ = interactable;
  if (!interactable) pressed_ = false;
  applyTint();
}

void Selectable::setPressed(bool pressed) {
  pressed_ = pressed;
  applyTint();
}

void Selectable::setFocused(bool focused) {
  focused_ = focused;
  applyTint();
}

void Selectable::applyTint() {
  Graphic* graphic = targetGraphic.get();
  if (!graphic) return;
  // The first match wins: disabled hides pressed, and pressed hides focused.
  if (!interactable_) {
    graphic->stateTint = disabledColor;
  } else if (pressed_) {
    graphic->stateTint = pressedColor;
  } else if (focused_) {
    graphic->stateTint = highlightedColor;
  } else {
    graphic->stateTint = normalColor;
  }
}

}  // namespace engine
