// Control paths: "<Layout>/control" names one control on every device of a layout
// ("<Keyboard>/shift", "<Gamepad>/leftStick"); "<Layout>" alone names the devices themselves.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/input/device_layout.h"

namespace engine {

struct ControlPath {
  const DeviceLayout* layout = nullptr;  // the device layout the path names
  int control = -1;                      // index of the control in the layout; -1 for a device path

  const ControlLayout* controlLayout() const { return control >= 0 ? &layout->controls[control] : nullptr; }
};

// Parses `path`. On failure returns nothing and, when `error` is given, says what is wrong
// ("unknown control 'lefStick' on a Gamepad").
std::optional<ControlPath> parseControlPath(std::string_view path, std::string* error = nullptr);

}  // namespace engine
