// Base of the controls a player operates (buttons, toggles): the interactable flag, the state
// tints of the target graphic, and keyboard/gamepad focus.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/color.h"
#include "platform/ui/navigation_move.h"

namespace engine {

class Graphic;

class Selectable : public Component {
 public:
  // Tints of the target graphic by state.
  Color normalColor = kWhite;
  Color highlightedColor{0.9f, 0.9f, 0.9f, 1.0f};  // focused by keyboard or gamepad
  Color pressedColor{0.7f, 0.7f, 0.7f, 1.0f};
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
  // The graphic that shows the state; the first Graphic on the object when left empty.
  Ref<Graphic> targetGraphic;

  bool interactable() const { return interactable_; }
  void setInteractable(bool interactable);
  // Active, enabled and interactable: what a user press and focus need.
  bool isInteractive() const { return isActiveAndEnabled() && interactable_; }

  bool isPressed() const { return pressed_; }
  bool isFocused() const { return focused_; }
  // Called by the UI system.
  void setPressed(bool pressed);
  void setFocused(bool focused);

  // What a click or the confirm key does; false when the control is not interactive.
  virtual bool press() = 0;
  // A focused control's own use of a navigation move (a slider steps its value); false lets the
  // move go on to move the focus.
  virtual bool navigateWithin(NavigationMove) { return false; }

  void awake() override;
  void onEnable() override;
  void onDisable() override;

 protected:
  void applyTint();

 private:
  bool interactable_ = true;
  bool pressed_ = false;
  bool focused_ = false;
};

}  // namespace engine
