// Starts a scene's race on a track: when the scene starts, it asks the game manager to load the
// run's chosen track (`bikegame --track N`), else `track`, through the game manager's own
// track-load routine (cleanup, then load-level).
//
// The game scene has track 1 in place when it starts; a scene that starts with no track object
// (the race test) says so with `sceneHasTrack` false, so that the game manager counts no track as
// loaded and creates the chosen one, track 1 included. The game itself opens on its main menu and
// goes straight to a track only when the run names one (`onlyWhenChosen`).
#pragma once

#include "platform/core/component.h"
#include "race/race_types.h"

class TrackStart : public engine::Component {
 public:
  void start() override;

 private:
  friend void ::registerLevelLifecycleTypes(engine::TypeRegistry&);

  int track = 1;                // the track ridden when the run names none (counted from 1)
  bool sceneHasTrack = false;   // whether the scene already holds the object of track 1
  bool onlyWhenChosen = false;  // true: ride only a track the run names (the game opens on its menus)
};
