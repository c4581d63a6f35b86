// Shows the stars that a track's best time has earned: each star object is active when the best
// time is within that star's threshold. Evaluated when enabled only.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "race/race_types.h"
#include "race/track_details.h"

class StarRating : public engine::Component {
 public:
  void onEnable() override;

 private:
  friend void ::registerRaceTypes(engine::TypeRegistry&);

  engine::Ref<TrackDetails> trackDetails;              // the track whose rating is shown
  std::vector<engine::Ref<engine::GameObject>> stars;  // one object per star, in threshold order
};
