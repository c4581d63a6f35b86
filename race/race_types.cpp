#include "race/race_types.h"

#include "platform/core/type_registry.h"
#include "platform/ui/picture_description.h"
#include "race/end_podium.h"
#include "race/game_manager.h"
#include "race/show_best_time.h"
#include "race/star_rating.h"
#include "race/start_podium.h"
#include "race/track_autopilot.h"
#include "race/track_details.h"
#include "race/track_ride.h"

void registerRaceTypes(engine::TypeRegistry& registry) {
  // The picture is generated when its description is set; the record keeps only the picture.
  registry.add<TrackDetails>("TrackDetails")
      .property("trackSprite", [](const TrackDetails&) { return engine::PictureDescription{}; },
                [](TrackDetails& t, const engine::PictureDescription& d) { t.trackSprite = engine::buildPicture(d); },
                engine::pictureDescriptionProblem)
      .field("bestTime", &TrackDetails::bestTime)
      .field("starTimes", &TrackDetails::starTimes);

  registry.add<GameManager>("GameManager")
      .field("CleanupGameEvent", &GameManager::CleanupGameEvent)
      .field("LoadLevelGameEvent", &GameManager::LoadLevelGameEvent)
      .field("mainMenuTag", &GameManager::mainMenuTag)
      .field("CurrentTrack", &GameManager::CurrentTrack)
      .field("TrackDetails", &GameManager::TrackDetails)
      .field("AdFrequency", &GameManager::AdFrequency)
      .method("LoadTrack", &GameManager::LoadTrack)
      .method("SfxOn", static_cast<void (GameManager::*)(bool)>(&GameManager::SfxOn));

  registry.add<StarRating>("StarRating")
      .field("trackDetails", &StarRating::trackDetails)
      .field("stars", &StarRating::stars);
  registry.add<ShowBestTime>("ShowBestTime")
      .field("trackIdx", &ShowBestTime::trackIdx)
      .field("suffixSize", &ShowBestTime::suffixSize)
      .field("showNA", &ShowBestTime::showNA)
      .method("UpdateGlyph", &ShowBestTime::UpdateGlyph);

  registry.add<StartPodium>("StartPodium").field("bikeStart", &StartPodium::bikeStart);
  registry.add<EndPodium>("EndPodium");

  registry.add<TrackAutopilot>("TrackAutopilot");

  registry.add<TrackRide>("TrackRide")
      .field("track", &TrackRide::track)
      .field("BikePrefab", &TrackRide::BikePrefab)
      .field("chaseDistance", &TrackRide::chaseDistance)
      .field("chaseHeight", &TrackRide::chaseHeight)
      .method("Finished", &TrackRide::Finished)
      .method("Crashed", &TrackRide::Crashed);
}
