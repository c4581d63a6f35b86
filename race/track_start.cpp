#include "race/track_start.h"

#include "platform/core/scene.h"
#include "race/game_manager.h"
#include "race/track_choice.h"

void TrackStart::start() {
  const TrackChoice* choice = scene().services().get<TrackChoice>();
  if (!choice && onlyWhenChosen) return;
  // 0 is no track: every number the game manager is asked for then differs from it.
  if (!sceneHasTrack) GameManager::currentTrackLoaded = 0;
  GameManager::Instance->LoadTrack(choice ? choice->track : track);
}
