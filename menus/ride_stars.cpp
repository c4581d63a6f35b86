/*
 * Lights the stars by comparing the ride's time with the track's thresholds.
 */
#include "menus/ride_stars.h"

#include "platform/core/errors.h"
#include "race/game_manager.h"

void RideStars::onEnable() {
  // Track numbers count from 1: track 3 reads entry 2.
  const ::TrackDetails& record =
      *engine::checkedAt(GameManager::Instance->TrackDetails, GameManager::currentTrackLoaded - 1);
  const float rideTime = time->Value();
  for (std::size_t i = 0; i < stars.size(); ++i) {
    stars[i]->setActive(rideTime > 0.0f && rideTime <= record.StarTime(static_cast<int>(i)));
  }
}
