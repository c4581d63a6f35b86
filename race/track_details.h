// The record of one track: its picture for the menus, the shared variable that holds its best
// time, and the time each star needs.
#pragma once

#include <vector>

#include "events/float_variable.h"
#include "platform/core/object.h"
#include "platform/ui/picture.h"
#include "race/race_types.h"

class TrackDetails : public engine::Asset {
 public:
  // The track's picture, shown by the level-select entry; generated from its description.
  engine::Sprite trackSprite;
  // The track's best time in seconds for the running game; 0 means no time yet.
  engine::Ref<FloatVariable> bestTime;

  // The threshold of star `idx`, counted from 0 (seconds); IndexOutOfRangeError outside the table.
  float StarTime(int idx) const;
  int starCount() const { return static_cast<int>(starTimes.size()); }

 private:
  friend void ::registerRaceTypes(engine::TypeRegistry&);

  std::vector<float> starTimes;  // one threshold per star (s), in the order of the star objects
};
