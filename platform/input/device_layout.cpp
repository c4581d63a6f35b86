/*
 * Holds the control tables of the two device layouts and finds entries in them by name. An entry's
 * position is the index that findControl() returns, that ControlPath stores and that
 * InputAction::resolve() uses to pick a control from a device, so a device's controls must follow
 * the order of its table.
 */
#include "platform/input/device_layout.h"

#include <array>

namespace engine {
namespace {

// These arrays need static storage because ControlLayout keeps only a span of them. Each name must
// be spelled as in the keyboard table.
constexpr std::array<std::string_view, 2> kShiftKeys{"leftShift", "rightShift"};
constexpr std::array<std::string_view, 2> kCtrlKeys{"leftCtrl", "rightCtrl"};
constexpr std::array<std::string_view, 2> kAltKeys{"leftAlt", "rightAlt"};

constexpr ControlKind B = ControlKind::Button;

constexpr std::array kKeyboardControls = std::to_array<ControlLayout>({
    {"a", B},
    {"b", B},
    {"c", B},
    {"d", B},
    {"e", B},
    {"f", B},
    {"g", B},
    {"h", B},
    {"i", B},
    {"j", B},
    {"k", B},
    {"l", B},
    {"m", B},
    {"n", B},
    {"o", B},
    {"p", B},
    {"q", B},
    {"r", B},
    {"s", B},
    {"t", B},
    {"u", B},
    {"v", B},
    {"w", B},
    {"x", B},
    {"y", B},
    {"z", B},
    {"1", B},
    {"2", B},
    {"3", B},
    {"4", B},
    {"5", B},
    {"6", B},
    {"7", B},
    {"8", B},
    {"9", B},
    {"0", B},
    {"space", B},
    {"enter", B},
    {"escape", B},
    {"tab", B},
    {"backspace", B},
    {"upArrow", B},
    {"downArrow", B},
    {"leftArrow", B},
    {"rightArrow", B},
    {"leftShift", B},
    {"rightShift", B},
    {"leftCtrl", B},
    {"rightCtrl", B},
    {"leftAlt", B},
    {"rightAlt", B},
    {"shift", B, kShiftKeys},
    {"ctrl", B, kCtrlKeys},
    {"alt", B, kAltKeys},
});

constexpr std::array kGamepadControls = std::to_array<ControlLayout>({
    {"buttonSouth", B},
    {"buttonEast", B},
    {"buttonWest", B},
    {"buttonNorth", B},
    {"leftShoulder", B},
    {"rightShoulder", B},
    {"leftTrigger", ControlKind::Axis},
    {"rightTrigger", ControlKind::Axis},
    {"start", B},
    {"select", B},
    {"leftStickPress", B},
    {"rightStickPress", B},
    {"dpadUp", B},
    {"dpadDown", B},
    {"dpadLeft", B},
    {"dpadRight", B},
    {"leftStick", ControlKind::Stick},
    {"rightStick", ControlKind::Stick},
});

constexpr DeviceLayout kKeyboard{"Keyboard", kKeyboardControls};
constexpr DeviceLayout kGamepad{"Gamepad", kGamepadControls};

}  // namespace

// Linear search with an exact, case-sensitive comparison: on the keyboard "b" gives 1 and "B"
// gives -1.
int DeviceLayout::findControl(std::string_view controlName) const {
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (controls[i].name == controlName) return static_cast<int>(i);
  }
  return -1;
}

const DeviceLayout& keyboardLayout() { return kKeyboard; }
const DeviceLayout& gamepadLayout() { return kGamepad; }

// Returns the address of the same object that keyboardLayout() or gamepadLayout() refers to. That
// identity matters: InputAction::resolve() compares layouts by address, so a copy of a layout
// would match no device.
const DeviceLayout* findDeviceLayout(std::string_view name) {
  if (name == kKeyboard.name) return &kKeyboard;
  if (name == kGamepad.name) return &kGamepad;
  return nullptr;
}

}  // namespace engine
