#include "race/star_rating.h"

// A time equal to a threshold earns the star. A track without a time (0) shows every star: the
// level-select entry has its own rule for that case.
void StarRating::onEnable() {
  const TrackDetails& track = *trackDetails;
  for (std::size_t i = 0; i < stars.size(); ++i) {
    const bool earned = track.StarTime(static_cast<int>(i)) >= track.bestTime->Value();
    stars[i]->setActive(earned);
  }
}
