// A keyboard or gamepad as the game sees it: named controls holding their current values. Real
// devices are written by the window system's events, emulated devices by on-screen controls and
// scripts; actions read both alike.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/input/device_layout.h"
#include "platform/input/rumble_motor.h"
#include "platform/math/types.h"

namespace engine {

class InputDevice;
class InputSystem;

class InputControl {
 public:
  InputControl(InputDevice& device, const ControlLayout& layout) : device_(&device), layout_(&layout) {}

  std::string_view name() const { return layout_->name; }
  ControlKind kind() const { return layout_->kind; }
  InputDevice& device() const { return *device_; }

  // The value of a button or axis.
  float readFloat() const { return value_.x; }
  // The value of a stick (a button or axis reads as (value, 0)).
  Vec2 readVector2() const { return value_; }
  // How far the control is actuated: |value| for one float, the vector's length for a stick.
  float magnitude() const;

 private:
  friend class InputDevice;
  InputDevice* device_;
  const ControlLayout* layout_;
  Vec2 value_{0.0f};    // what readers see
  Vec2 written_{0.0f};  // written to this control itself; an "either" key also takes its keys' values
};

class InputDevice : public Object {
 public:
  // A device of `layout`, named `name`; `id` is unique within its input system.
  InputDevice(const DeviceLayout& layout, std::string name, bool emulated, int id);

  const DeviceLayout& layout() const { return *layout_; }
  // Written by on-screen controls and scripts rather than by hardware.
  bool emulated() const { return emulated_; }
  int id() const { return id_; }

  // The control named `name` ("shift", "leftStick"), or nullptr.
  InputControl* findControl(std::string_view controlName);
  const std::vector<InputControl>& controls() const { return controls_; }

  // Writes a control of this device. A button or axis takes a float, a stick a 2D vector; a value
  // of the wrong kind, a value that is not finite, or a control of another device throws EngineError.
  // Actions bound to the control hear of the change at once.
  void setValue(InputControl& control, float value);
  void setValue(InputControl& control, Vec2 value);
  // The same, by control name; an unknown name throws EngineError.
  void setValue(std::string_view controlName, float value);
  void setValue(std::string_view controlName, Vec2 value);

  // Every control back to zero (focus lost, device unplugged).
  void releaseAll();

  // Rumble, on devices that have motors (the window system gives them to gamepads that can).
  bool canRumble() const { return static_cast<bool>(motor_); }
  void setRumbleMotor(std::unique_ptr<RumbleMotor> motor) { motor_ = std::move(motor); }
  // Runs the motors (strengths 0 to 1, clamped) for `seconds`; false without motors or when refused.
  bool rumble(float low, float high, float seconds);

 private:
  friend class InputSystem;
  struct EitherKey {
    int control;
    std::vector<int> keys;
  };

  InputControl& checkedControl(std::string_view controlName);
  void write(InputControl& control, Vec2 value);
  // Sets the visible value and tells the system when it changed.
  void publish(InputControl& control, Vec2 value);

  const DeviceLayout* layout_;
  bool emulated_;
  int id_;
  InputSystem* system_ = nullptr;  // the system that owns this device; told of every change
  std::vector<InputControl> controls_;
  std::vector<EitherKey> eitherKeys_;
  std::unique_ptr<RumbleMotor> motor_;
};

}  // namespace engine
