// The player's control settings in the preference store, and how they reach the input system: the
// Bike bindings, the dead zone and sensitivity of real gamepad sticks, and the comfort switches
// that other parts of the game read (rumble, reduced camera motion).
#pragma once

#include <string_view>

namespace engine {
class InputSystem;
class PreferenceStore;
}  // namespace engine

namespace control_prefs {

inline constexpr std::string_view kDeadZone = "controls.deadZone";             // float, fraction of deflection
inline constexpr std::string_view kSensitivity = "controls.stickSensitivity";  // float, scale of the stick
inline constexpr std::string_view kRumble = "controls.rumble";                 // int, 1 = on
inline constexpr std::string_view kReduceMotion = "controls.reduceMotion";     // int, 1 = on

inline constexpr float kMinDeadZone = 0.0f;
inline constexpr float kMaxDeadZone = 0.5f;
inline constexpr float kMinSensitivity = 0.5f;
inline constexpr float kMaxSensitivity = 2.0f;
inline constexpr float kDefaultSensitivity = 1.0f;

// The stored dead zone, or `fallback` (the input system's own) when none is stored or the stored
// value lies outside [kMinDeadZone, kMaxDeadZone] (then with one log line).
float deadZone(const engine::PreferenceStore& store, float fallback);
float sensitivity(const engine::PreferenceStore& store);
bool rumble(const engine::PreferenceStore& store);
bool reduceMotion(const engine::PreferenceStore& store);

// Hands everything stored to `input`: the bindings as overrides, the stick dead zone and the
// stick sensitivity. Run once the store is open and before the game's scene is built, so that
// every PlayerInputActions reads the player's controls from its first step.
void applyStoredControls(const engine::PreferenceStore& store, engine::InputSystem& input);

}  // namespace control_prefs
