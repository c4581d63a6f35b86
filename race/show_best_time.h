// Writes a track's best time on the rich-text label of the same object: "12.50" followed by a
// size-marked S for seconds, or "NA" (or nothing) when the track has no time yet. Rewritten when
// enabled and when UpdateGlyph is called, not when the time changes by itself.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "race/race_types.h"

namespace engine {
class Text;
}

class ShowBestTime : public engine::Component {
 public:
  // Rewrites the label; a track number outside the table leaves the old text (and logs the error).
  void UpdateGlyph();

  void awake() override;
  void onEnable() override;

 private:
  friend void ::registerRaceTypes(engine::TypeRegistry&);

  int trackIdx = -1;                // the track shown, counted from 1; -1 is the one currently loaded
  float suffixSize = 48.0f;         // font size of the seconds mark (pixels)
  bool showNA = true;               // whether a track without a time shows "NA" (or nothing)
  engine::Ref<engine::Text> glyph;  // the label on the same object
  std::string suffix;               // the seconds mark with its size markup, built once at creation
};
