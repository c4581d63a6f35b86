// The "Controls" screen: the player's bindings of Accelerate, Brake, Steer Left and Steer Right
// for the keyboard and the gamepad, the stick's dead zone and sensitivity, and the "Rumble" and
// "Reduce Motion" switches. Choosing a binding waits for the next key (keyboard rows) or button or
// stick (gamepad rows); Escape, or the gamepad's Back button, cancels. A key another action uses
// is swapped, and the screen says so. Everything is kept in the preference store and applied to
// the input system at once, so every PlayerInputActions reads it from its next step on.
//
// On a modal canvas of its own object, the back key closes the screen like Close().
//
// While the screen waits, its own controls do not take presses: the key that answers must not
// also press the focused button. They take presses again on the next frame.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "input/bike_bindings.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {
class Canvas;
class InputControl;
class InputSystem;
class PreferenceStore;
class Selectable;
class Slider;
class Text;
class Toggle;
}  // namespace engine

class ControlsScreen final : public engine::Component {
 public:
  ControlsScreen();
  ~ControlsScreen() override;

  // --- Set in the editor ---
  // The bound control's name of each row: Accelerate, Brake, Steer Left, Steer Right.
  std::vector<engine::Ref<engine::Text>> keyboardLabels;
  std::vector<engine::Ref<engine::Text>> gamepadLabels;
  // What the screen is waiting for, what a rebinding did, or why it was refused.
  engine::Ref<engine::Text> message;
  // Stick dead zone (0 to 0.5 of the deflection) and its shown value; optional.
  engine::Ref<engine::Slider> deadZoneSlider;
  engine::Ref<engine::Text> deadZoneValue;
  // Stick steering sensitivity (0.5 to 2 times the deflection) and its shown value; optional.
  engine::Ref<engine::Slider> sensitivitySlider;
  engine::Ref<engine::Text> sensitivityValue;
  // The comfort switches, set from the store when the screen opens; optional.
  engine::Ref<engine::Toggle> rumbleToggle;
  engine::Ref<engine::Toggle> reduceMotionToggle;

  // --- Answers to the screen's controls ---
  // Waits for the next key for the keyboard row `row` (0 Accelerate, 1 Brake, 2 Steer Left,
  // 3 Steer Right), or the next button or stick for the gamepad row.
  void RebindKeyboard(int row);
  void RebindGamepad(int row);
  // Back to the action document's bindings (dead zone and sensitivity too).
  void ResetBindings();
  void SetRumble(bool on);
  void SetReduceMotion(bool on);
  // Hides the screen (its object); ignored while waiting for a control, so that the Escape that
  // cancels the wait does not also close the screen.
  void Close();

  // Whether the screen is waiting for a control.
  bool waiting() const { return waitingRow_.has_value(); }
  const BikeBindings& bindings() const { return bindings_; }

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void update() override;

 private:
  void rebind(BindingDevice device, int row);
  void answer(const engine::InputControl& control);
  void finishWaiting(const std::string& text);
  void keepBindings();
  void showBindings();
  void showStickValues();
  void say(const std::string& text);
  void setControlsTakePresses(bool take);
  engine::InputSystem& input();
  engine::PreferenceStore& store();

  BikeBindings bindings_;
  std::optional<BikeControl> waitingRow_;
  BindingDevice waitingDevice_ = BindingDevice::Keyboard;
  bool startWaiting_ = false;                // the wait begins next frame, after the press that asked for it
  bool givePresses_ = false;                 // the controls take presses again next frame
  engine::Ref<engine::Selectable> askedBy_;  // the row that asked, focused again afterwards
  std::vector<engine::Ref<engine::Selectable>> heldBack_;  // the controls that take no presses meanwhile
  engine::Ref<engine::Canvas> canvas_;                     // this object's canvas, whose back key closes the screen
  int backListener_ = 0;
  int deadZoneListener_ = 0;                           // on deadZoneSlider
  int sensitivityListener_ = 0;                        // on sensitivitySlider
  std::unique_ptr<engine::PreferenceStore> ownStore_;  // when the scene has none: this run only
};
