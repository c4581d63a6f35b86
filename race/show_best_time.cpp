/*
 * Builds the seconds mark once, then writes the best time or a placeholder each time the label is
 * refreshed.
 */
#include "race/show_best_time.h"

#include <clocale>

#include "events/float_variable.h"
#include "events/numeric_format.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"
#include "race/game_manager.h"

void ShowBestTime::awake() {
  glyph = getComponent<engine::Text>();
  suffix = "<size=" + floatText(suffixSize) + ">S";
}

void ShowBestTime::onEnable() { UpdateGlyph(); }

void ShowBestTime::UpdateGlyph() {
  // The default -1 is resolved on every call, so the label follows the loaded track.
  const int n = trackIdx == -1 ? GameManager::currentTrackLoaded : trackIdx;
  const float t = GameManager::GetBestTimeForLevel(n);
  engine::Text& label = glyph.deref();
  // Zero stands for no time yet.
  if (t != 0.0f) {
    // The current locale's decimal separator, as every number the game shows.
    const char* separator = std::localeconv()->decimal_point;
    label.setText(formatNumber(t, "0.00", separator && *separator ? separator : ".") + suffix);
  } else {
    label.setText(showNA ? "NA" : "");
  }
}
