/*
 * Reads the player's control settings from the preference store, puts a fallback in place of a
 * missing or out-of-range number, and copies bindings and stick values into the input system.
 */
#include "input/control_preferences.h"

#include <cmath>
#include <string>

#include "input/bike_bindings.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/prefs/preference_store.h"

namespace control_prefs {
namespace {

// Both bounds are inclusive: a stored dead zone of 0.5 is kept, while 0.6 is logged and replaced.
// The bad value stays in the store, so each later read logs it again.
float storedInRange(const engine::PreferenceStore& store, std::string_view key, float low, float high, float fallback) {
  if (!store.hasKey(key)) return fallback;
  const float value = store.getFloat(key, fallback);
  if (std::isfinite(value) && value >= low && value <= high) return value;
  engine::Log::warning("Controls: ignoring the stored " + std::string(key) + " = " + std::to_string(value) +
                       ": outside " + std::to_string(low) + " to " + std::to_string(high));
  return fallback;
}

}  // namespace

float deadZone(const engine::PreferenceStore& store, float fallback) {
  return storedInRange(store, kDeadZone, kMinDeadZone, kMaxDeadZone, fallback);
}

float sensitivity(const engine::PreferenceStore& store) {
  return storedInRange(store, kSensitivity, kMinSensitivity, kMaxSensitivity, kDefaultSensitivity);
}

bool rumble(const engine::PreferenceStore& store) { return store.getInt(kRumble, 1) != 0; }

bool reduceMotion(const engine::PreferenceStore& store) { return store.getInt(kReduceMotion, 0) != 0; }

// With nothing stored, the dead zone keeps the input system's current value, while the sensitivity
// becomes kDefaultSensitivity.
void applyStoredControls(const engine::PreferenceStore& store, engine::InputSystem& input) {
  BikeBindings::readFrom(store).applyTo(input);
  // The outer edge of the dead zone stays where it is; a dead zone near it would leave no travel.
  input.stickDeadZoneMin = deadZone(store, input.stickDeadZoneMin);
  input.stickSensitivity = sensitivity(store);
}

}  // namespace control_prefs
