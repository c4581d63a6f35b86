// The player's bindings of the Bike actions: which key or gamepad control pedals, brakes and
// steers. Starts from the action document's bindings; a rebinding that takes a control another
// action already uses swaps the two instead of binding one control twice. Kept in the preference
// store as one text value per binding ("controls.keyboard.Brake" = "<Keyboard>/space"); the input
// system applies them to every PlayerInputActions as binding overrides of real devices.
//
// Limitations: the gamepad steers with a stick only (its two steering rows share one stick
// binding), because the document gives the gamepad no separate left and right bindings.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/binding_override.h"

namespace engine {
class InputSystem;
class PreferenceStore;
}  // namespace engine

enum class BikeControl { Accelerate, Brake, SteerLeft, SteerRight };
enum class BindingDevice { Keyboard, Gamepad };

inline constexpr std::array<BikeControl, 4> kBikeControls{BikeControl::Accelerate, BikeControl::Brake,
                                                          BikeControl::SteerLeft, BikeControl::SteerRight};

// "Accelerate", "Brake", "Steer Left", "Steer Right".
const char* bikeControlLabel(BikeControl control);

class BikeBindings {
 public:
  // What a rebinding did.
  struct Result {
    bool bound = false;                      // the control now answers to the new path
    std::optional<BikeControl> swappedWith;  // the action that took the old control in exchange
    std::string refusal;                     // why nothing changed, when not bound
  };

  // The action document's bindings.
  BikeBindings();

  // The bindings kept in `store`; a stored value that is not a usable control of its device, is
  // kept by the game (kReservedControls) or would bind a control twice is ignored with one log line.
  static BikeBindings readFrom(const engine::PreferenceStore& store);
  // Writes every binding that differs from the document's and removes the others' keys (the
  // caller saves the store).
  void writeTo(engine::PreferenceStore& store) const;

  // The control path bound to `control` on `device` ("<Keyboard>/shift", "<Gamepad>/leftStick").
  const std::string& path(BindingDevice device, BikeControl control) const;
  // Binds `path` (a control of `device`'s kind). Both sides of a shared Shift, Ctrl or Alt key
  // stand for the one key. Refuses a path of another device, a stick for a button action, a
  // button for the gamepad's steering and a control the game keeps for itself (kReservedControls).
  Result rebind(BindingDevice device, BikeControl control, std::string_view path);
  // Back to the document's bindings.
  void reset();
  bool isDefault() const;

  // The overrides that make real devices answer to these bindings.
  std::vector<engine::BindingOverride> overrides() const;
  // Hands the overrides to `input` (every PlayerInputActions it serves reads them at once).
  void applyTo(engine::InputSystem& input) const;

  // The preference key of one binding.
  static std::string preferenceKey(BindingDevice device, BikeControl control);

 private:
  // One rebindable binding of the document: the action it drives and its own path.
  struct Slot {
    std::string action;       // "Bike/Accelerate"
    std::string defaultPath;  // the document's path
    std::string path;         // the current path
  };

  static std::size_t slotIndex(BindingDevice device, BikeControl control);
  static BindingDevice slotDevice(std::size_t index);
  std::optional<std::string> refusal(BindingDevice device, BikeControl control, const std::string& path) const;
  // Index of another slot of the same device bound to `path`, or -1.
  int holderOf(std::size_t index, const std::string& path) const;

  // Keyboard Accelerate, Brake, Steer Left, Steer Right; gamepad Accelerate, Brake, Steer (the
  // stick serves both of its steering rows).
  std::vector<Slot> slots_;
};
