/*
 * Holds control values and carries writes along one path: setValue() checks the kind of value,
 * write() checks the owner and finiteness and recomputes the either keys, and publish() stores
 * what readers see and tells the owning system. The order of controls_ matches the layout, so an
 * index found in the layout serves both.
 */
#include "platform/input/input_device.h"

#include <algorithm>

#include <cmath>

#include "platform/core/errors.h"
#include "platform/input/input_system.h"

namespace engine {

float InputControl::magnitude() const { return isScalar(kind()) ? std::fabs(value_.x) : glm::length(value_); }

InputDevice::InputDevice(const DeviceLayout& layout, std::string name, bool emulated, int id)
    : layout_(&layout), emulated_(emulated), id_(id) {
  setName(std::move(name));
  controls_.reserve(layout.controls.size());
  for (const ControlLayout& control : layout.controls) controls_.emplace_back(*this, control);
  for (std::size_t i = 0; i < layout.controls.size(); ++i) {
    const ControlLayout& control = layout.controls[i];
    if (control.eitherOf.empty()) continue;
    EitherKey either{static_cast<int>(i), {}};
    // Indices are stored once here so that write() need not look up names; it uses them directly,
    // so each key must be a control of this same layout.
    for (std::string_view key : control.eitherOf) either.keys.push_back(layout.findControl(key));
    eitherKeys_.push_back(std::move(either));
  }
}

InputControl* InputDevice::findControl(std::string_view controlName) {
  const int index = layout_->findControl(controlName);
  return index >= 0 ? &controls_[static_cast<std::size_t>(index)] : nullptr;
}

InputControl& InputDevice::checkedControl(std::string_view controlName) {
  if (InputControl* control = findControl(controlName)) return *control;
  throw EngineError("The " + std::string(layout_->name) + " '" + name() + "' has no control '" +
                    std::string(controlName) + "'");
}

void InputDevice::setValue(InputControl& control, float value) {
  if (!isScalar(control.kind())) {
    throw EngineError("The control '" + std::string(control.name()) + "' is a stick and takes a 2D vector");
  }
  write(control, Vec2(value, 0.0f));
}

void InputDevice::setValue(InputControl& control, Vec2 value) {
  if (isScalar(control.kind())) {
    throw EngineError("The control '" + std::string(control.name()) + "' takes one number, not a 2D vector");
  }
  write(control, value);
}

void InputDevice::setValue(std::string_view controlName, float value) { setValue(checkedControl(controlName), value); }
void InputDevice::setValue(std::string_view controlName, Vec2 value) { setValue(checkedControl(controlName), value); }

void InputDevice::write(InputControl& control, Vec2 value) {
  if (control.device_ != this) {
    throw EngineError("The control '" + std::string(control.name()) + "' belongs to another device than '" + name() +
                      "'");
  }
  if (!std::isfinite(value.x) || !std::isfinite(value.y)) {
    throw EngineError("The value written to '" + std::string(control.name()) + "' is not a finite number");
  }
  control.written_ = value;
  publish(control, value);
  // An either key reads the greatest of its own value and its keys' values.
  const int changed = static_cast<int>(&control - controls_.data());
  for (const EitherKey& either : eitherKeys_) {
    bool involved = either.control == changed;
    for (int key : either.keys) involved = involved || key == changed;
    if (!involved) continue;
    InputControl& target = controls_[static_cast<std::size_t>(either.control)];
    // With two keys held, releasing one leaves greatest at max(0, 0, 1) = 1, so publish() sees no
    // change and the either key stays down until the second key goes up.
    float greatest = target.written_.x;
    for (int key : either.keys) greatest = std::max(greatest, controls_[static_cast<std::size_t>(key)].value_.x);
    publish(target, Vec2(greatest, 0.0f));
  }
}

void InputDevice::publish(InputControl& control, Vec2 value) {
  // Writing the same value again, as a repeated key-down event does, tells the system nothing.
  if (control.value_ == value) return;
  control.value_ = value;
  // The value is stored first because actions read the control during this call; a device outside
  // a system has no one to tell.
  if (system_) system_->controlChanged(control);
}

void InputDevice::releaseAll() {
  for (InputControl& control : controls_) {
    // An either key held only through its keys has a zero written_ but a non-zero value_, so both
    // are tested.
    if (control.written_ != Vec2(0.0f) || control.value_ != Vec2(0.0f)) write(control, Vec2(0.0f));
  }
}

bool InputDevice::rumble(float low, float high, float seconds) {
  // Written as a negation so that NaN is refused along with zero and negative durations.
  if (!motor_ || !(seconds > 0.0f)) return false;
  return motor_->rumble(std::clamp(low, 0.0f, 1.0f), std::clamp(high, 0.0f, 1.0f), seconds);
}

}  // namespace engine
