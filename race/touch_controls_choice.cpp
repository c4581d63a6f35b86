/*
 * Reads the stored control set and replaces an unusable number with set 0, leaving the store
 * unchanged.
 */
#include "race/touch_controls_choice.h"

#include "platform/core/log.h"
#include "platform/prefs/preference_store.h"

int chosenTouchControls(const engine::PreferenceStore& prefs, std::size_t setCount, const char* reader) {
  if (!prefs.hasKey(kTouchControlsKey)) return 0;
  const int stored = prefs.getInt(kTouchControlsKey);
  // With 3 sets, 0 to 2 pass; -1 or 3 is logged and becomes 0.
  if (stored >= 0 && static_cast<std::size_t>(stored) < setCount) return stored;
  engine::Log::warning(std::string(reader) + ": stored TouchControls " + std::to_string(stored) +
                       " names none of the " + std::to_string(setCount) + " control sets; set 0 is shown");
  return 0;
}
