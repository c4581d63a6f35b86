// The "TouchControls" preference: which set of on-screen controls the player chose.
#pragma once

#include <cstddef>
#include <string>

namespace engine {
class PreferenceStore;
}

inline const std::string kTouchControlsKey = "TouchControls";

// The stored set when it is one of `setCount` sets; otherwise set 0, the default (a wrong value
// is logged as a warning naming `reader`).
int chosenTouchControls(const engine::PreferenceStore& prefs, std::size_t setCount, const char* reader);
