// The fixed shapes of the devices the game knows (keyboard, gamepad): the controls each one has,
// by name, and their kind. Binding paths are checked against these tables when an action document
// is loaded, before any device exists.
#pragma once

#include <span>
#include <string_view>

namespace engine {

enum class ControlKind {
  Button,  // one float, 0 (released) to 1 (fully pressed)
  Axis,    // one float (a trigger: 0 to 1)
  Stick,   // a 2D vector, each component -1 to 1 (y up)
};

// True for the kinds that hold one float.
constexpr bool isScalar(ControlKind kind) { return kind != ControlKind::Stick; }

struct ControlLayout {
  std::string_view name;  // the control's name in paths ("shift", "buttonEast", "leftStick")
  ControlKind kind;
  // For "either" keys (shift, ctrl, alt): the controls whose greatest value this one also takes.
  std::span<const std::string_view> eitherOf = {};
};

struct DeviceLayout {
  std::string_view name;  // "Keyboard", "Gamepad"
  std::span<const ControlLayout> controls;

  // Index of the control named `name`, or -1.
  int findControl(std::string_view name) const;
};

const DeviceLayout& keyboardLayout();
const DeviceLayout& gamepadLayout();
// The layout named `name` ("Keyboard", "Gamepad"), or nullptr.
const DeviceLayout* findDeviceLayout(std::string_view name);

}  // namespace engine
