/*
 * Shows the bindings and stick settings, carries changes to the preference store and the input
 * system, and rebinds a control through a wait spread over several frames. A request marks the row
 * and holds back the screen's own controls; the next update() starts the capture, answer() judges
 * what arrives, and finishWaiting() leaves it to a later update() to give the controls back.
 * waitingRow_, startWaiting_ and givePresses_ record the stage, and rebinding, resetting and
 * closing test them before acting.
 */
#include "input/controls_screen.h"

#include <cctype>
#include <cstdio>

#include "input/control_names.h"
#include "input/control_preferences.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/input_device.h"
#include "platform/input/input_system.h"
#include "platform/prefs/preference_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"

namespace {

constexpr float kDocumentDeadZone = engine::InputSystem::kDefaultStickDeadZoneMin;

std::string number(float value, const char* format) {
  char text[32];
  std::snprintf(text, sizeof text, format, static_cast<double>(value));
  return text;
}

// Builds the same form of path that the bindings use, such as "<Keyboard>/escape", so the result
// can be compared with literals and handed to rebind().
std::string pathOf(const engine::InputControl& control) {
  return "<" + std::string(control.device().layout().name) + ">/" + std::string(control.name());
}

}  // namespace

ControlsScreen::ControlsScreen() = default;
ControlsScreen::~ControlsScreen() = default;

engine::InputSystem& ControlsScreen::input() { return engine::InputSystem::ensure(scene()); }

// Looks for the scene's store on every call. Without one, a private store is created on first use
// and then reused, so what this screen sets it can also read back.
engine::PreferenceStore& ControlsScreen::store() {
  if (auto* shared = scene().services().get<engine::PreferenceStore>()) return *shared;
  if (!ownStore_) ownStore_ = std::make_unique<engine::PreferenceStore>("");
  return *ownStore_;
}

void ControlsScreen::awake() {
  canvas_ = getComponent<engine::Canvas>();
  if (engine::Slider* s = deadZoneSlider.get()) {
    // The range is set before the listener is added, so a value change it might cause is not
    // stored as the player's choice.
    s->setRange(control_prefs::kMinDeadZone, control_prefs::kMaxDeadZone);
    deadZoneListener_ = s->onValueChanged.addListener([this](float v) {
      input().stickDeadZoneMin = v;
      store().setFloat(control_prefs::kDeadZone, v);
      showStickValues();
    });
  }
  if (engine::Slider* s = sensitivitySlider.get()) {
    s->setRange(control_prefs::kMinSensitivity, control_prefs::kMaxSensitivity);
    sensitivityListener_ = s->onValueChanged.addListener([this](float v) {
      input().stickSensitivity = v;
      store().setFloat(control_prefs::kSensitivity, v);
      showStickValues();
    });
  }
}

// Refreshes everything each time the screen opens. The sliders take the input system's live values
// and the switches take the stored ones, all without notifying, so opening the screen does not
// write settings back.
void ControlsScreen::onEnable() {
  bindings_ = BikeBindings::readFrom(store());
  engine::PreferenceStore& prefs = store();
  if (engine::Slider* s = deadZoneSlider.get()) s->setValueWithoutNotify(input().stickDeadZoneMin);
  if (engine::Slider* s = sensitivitySlider.get()) s->setValueWithoutNotify(input().stickSensitivity);
  if (engine::Toggle* t = rumbleToggle.get()) t->setIsOnWithoutNotify(control_prefs::rumble(prefs));
  if (engine::Toggle* t = reduceMotionToggle.get()) t->setIsOnWithoutNotify(control_prefs::reduceMotion(prefs));
  showBindings();
  showStickValues();
  say("");
  if (engine::Canvas* c = canvas_.get()) backListener_ = c->onCancel.addListener([this] { Close(); });
}

void ControlsScreen::onDisable() {
  if (engine::Canvas* c = canvas_.get()) c->onCancel.removeListener(backListener_);
  // waiting() has to be read before waitingRow_ is reset, or the capture would stay pending with a
  // callback that points to this object.
  if (waiting()) input().cancelCapture();
  waitingRow_.reset();
  startWaiting_ = false;
  if (givePresses_) setControlsTakePresses(true);
  givePresses_ = false;
  engine::PreferenceStore& prefs = store();
  // Sliders and switches only set values in the store while the screen is open; this is where
  // those are saved. Bindings are saved at once by keepBindings().
  if (prefs.hasUnsavedChanges()) prefs.save();
}

// The sliders may be referenced from outside this object and outlive it.
void ControlsScreen::onDestroy() {
  if (engine::Slider* s = deadZoneSlider.get()) s->onValueChanged.removeListener(deadZoneListener_);
  if (engine::Slider* s = sensitivitySlider.get()) s->onValueChanged.removeListener(sensitivityListener_);
}

void ControlsScreen::RebindKeyboard(int row) { rebind(BindingDevice::Keyboard, row); }
void ControlsScreen::RebindGamepad(int row) { rebind(BindingDevice::Gamepad, row); }

void ControlsScreen::rebind(BindingDevice device, int row) {
  // A new request is ignored while another wait runs, until the controls take presses again, and
  // for a row outside the table.
  if (waiting() || givePresses_ || row < 0 || row >= static_cast<int>(kBikeControls.size())) return;
  const BikeControl control = kBikeControls[static_cast<std::size_t>(row)];
  waitingRow_ = control;
  waitingDevice_ = device;
  startWaiting_ = true;
  auto* ui = scene().services().get<engine::UiSystem>();
  // The focused control is noted before the controls are held back, since making it
  // non-interactable could move the focus.
  askedBy_ = ui ? ui->focused() : nullptr;
  setControlsTakePresses(false);
  showBindings();
  // Only the prompt depends on this; whether a control is accepted is decided later by
  // bindings_.rebind().
  const bool stick =
      device == BindingDevice::Gamepad && (control == BikeControl::SteerLeft || control == BikeControl::SteerRight);
  if (stick) {
    say("Move a stick to steer (Escape cancels)");
  } else if (device == BindingDevice::Keyboard) {
    say(std::string("Press a key for ") + bikeControlLabel(control) + " (Escape cancels)");
  } else {
    say(std::string("Press a gamepad button for ") + bikeControlLabel(control) + " (Escape cancels)");
  }
}

void ControlsScreen::update() {
  if (givePresses_) {
    givePresses_ = false;
    setControlsTakePresses(true);
    auto* ui = scene().services().get<engine::UiSystem>();
    // Focus returns only after the controls are interactable again, and only if the control that
    // asked still exists.
    if (engine::Selectable* row = askedBy_.get(); ui && row) ui->setFocus(row);
  }
  if (startWaiting_) {
    // Begun a frame after the press that asked, so that press (Enter, a gamepad A) cannot answer.
    startWaiting_ = false;
    input().captureNextControl([this](const engine::InputControl& c) { answer(c); });
  }
}

// A capture delivers one control, so each branch that goes on waiting must ask for another. A call
// that comes when no row is waiting is ignored.
void ControlsScreen::answer(const engine::InputControl& control) {
  if (!waitingRow_) return;
  const std::string path = pathOf(control);
  // Tested before the device check, so Escape also cancels a gamepad wait and the gamepad's select
  // a keyboard wait. For the same reason neither can be bound from here.
  if (path == "<Keyboard>/escape" || path == "<Gamepad>/select") {
    finishWaiting("Cancelled");
    return;
  }
  // Layouts are compared by address. Any device that is not the keyboard counts as a gamepad in
  // this test.
  const bool keyboard = &control.device().layout() == &engine::keyboardLayout();
  if (keyboard != (waitingDevice_ == BindingDevice::Keyboard)) {
    input().captureNextControl([this](const engine::InputControl& c) { answer(c); });  // the other device: wait on
    return;
  }
  const BikeControl row = *waitingRow_;
  // Copied before rebind() changes the table, because the message after a swap needs it. With
  // Accelerate on W and Brake on S, answering S for Accelerate reports "Accelerate: S. Swapped:
  // Brake is now W".
  const std::string old = bindings_.path(waitingDevice_, row);
  const BikeBindings::Result result = bindings_.rebind(waitingDevice_, row, path);
  // A refusal keeps the row waiting and shows the reason with a capital first letter.
  if (!result.bound) {
    std::string why = result.refusal;
    if (!why.empty()) why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
    say(why + " (Escape cancels)");
    input().captureNextControl([this](const engine::InputControl& c) { answer(c); });
    return;
  }
  keepBindings();
  std::string text =
      std::string(bikeControlLabel(row)) + ": " + controlDisplayName(bindings_.path(waitingDevice_, row));
  if (result.swappedWith) {
    text += ". Swapped: " + std::string(bikeControlLabel(*result.swappedWith)) + " is now " + controlDisplayName(old);
  }
  finishWaiting(text);
}

void ControlsScreen::finishWaiting(const std::string& text) {
  // The row is cleared before showBindings(), which would otherwise still draw "..." in its label.
  waitingRow_.reset();
  givePresses_ = true;
  showBindings();
  say(text);
}

void ControlsScreen::ResetBindings() {
  if (waiting() || startWaiting_) return;
  bindings_.reset();
  keepBindings();
  // The keys are deleted, not set to the defaults, so later reads use their fallbacks. This comes
  // after the save in keepBindings(), so the deletions are left for a later save.
  store().deleteKey(control_prefs::kDeadZone);
  store().deleteKey(control_prefs::kSensitivity);
  // The live values and the sliders are set by hand, since changing a slider without notifying
  // skips the listeners that would do it.
  input().stickDeadZoneMin = kDocumentDeadZone;
  input().stickSensitivity = control_prefs::kDefaultSensitivity;
  if (engine::Slider* s = deadZoneSlider.get()) s->setValueWithoutNotify(kDocumentDeadZone);
  if (engine::Slider* s = sensitivitySlider.get()) s->setValueWithoutNotify(control_prefs::kDefaultSensitivity);
  showBindings();
  showStickValues();
  say("Controls reset");
}

void ControlsScreen::SetRumble(bool on) { store().setInt(control_prefs::kRumble, on ? 1 : 0); }

void ControlsScreen::SetReduceMotion(bool on) { store().setInt(control_prefs::kReduceMotion, on ? 1 : 0); }

void ControlsScreen::Close() {
  // givePresses_ counts too: finishWaiting() has already cleared the row when the Escape that
  // cancelled may still reach the canvas as a cancel.
  if (waiting() || startWaiting_ || givePresses_) return;
  gameObject().setActive(false);
}

void ControlsScreen::keepBindings() {
  bindings_.applyTo(input());
  engine::PreferenceStore& prefs = store();
  bindings_.writeTo(prefs);
  prefs.save();
}

// Labels match kBikeControls by index. A list that is too short or an empty reference leaves that
// label out without an error.
void ControlsScreen::showBindings() {
  for (std::size_t i = 0; i < kBikeControls.size(); ++i) {
    const bool waitingHere = waitingRow_ && *waitingRow_ == kBikeControls[i];
    if (i < keyboardLabels.size()) {
      if (engine::Text* t = keyboardLabels[i].get()) {
        const bool w = waitingHere && waitingDevice_ == BindingDevice::Keyboard;
        t->setText(w ? "..." : controlDisplayName(bindings_.path(BindingDevice::Keyboard, kBikeControls[i])));
      }
    }
    if (i < gamepadLabels.size()) {
      if (engine::Text* t = gamepadLabels[i].get()) {
        const bool w = waitingHere && waitingDevice_ == BindingDevice::Gamepad;
        t->setText(w ? "..." : controlDisplayName(bindings_.path(BindingDevice::Gamepad, kBikeControls[i])));
      }
    }
  }
}

void ControlsScreen::showStickValues() {
  // The dead zone is shown as a percentage, so 0.125 reads "12.5 %"; a sensitivity of 1.5 reads
  // "1.50 x".
  if (engine::Text* t = deadZoneValue.get()) t->setText(number(input().stickDeadZoneMin * 100.0f, "%.1f %%"));
  if (engine::Text* t = sensitivityValue.get()) t->setText(number(input().stickSensitivity, "%.2f x"));
}

void ControlsScreen::say(const std::string& text) {
  if (engine::Text* t = message.get()) t->setText(text);
}

// Holding back records only the controls that were interactable, so one that was already off stays
// off afterwards. Calls must alternate: a second hold would empty the list and find nothing to
// record. The list keeps Refs because a control may be destroyed during the wait.
void ControlsScreen::setControlsTakePresses(bool take) {
  if (!take) {
    std::vector<engine::Selectable*> controls;
    gameObject().getComponentsInChildren<engine::Selectable>(controls);
    heldBack_.clear();
    for (engine::Selectable* s : controls) {
      if (!s->interactable()) continue;
      s->setInteractable(false);
      heldBack_.emplace_back(s);
    }
    return;
  }
  for (const engine::Ref<engine::Selectable>& s : heldBack_) {
    if (engine::Selectable* control = s.get()) control->setInteractable(true);
  }
  heldBack_.clear();
}
