// Spawns each attempt's bike with its rider on the start podium, zeroes the race timer and the
// speed, and runs the timer on the game clock's frame step from the end of the countdown to the
// finish or the crash.
//
// A listener of the game's events: StartLevel answers the level-loaded event, StartTimer the
// countdown-complete event, LevelComplete and Crashed the events of the same names.
#pragma once

#include "events/float_variable.h"
#include "events/game_event.h"
#include "events/game_event_listener.h"
#include "platform/content/prefab.h"
#include "race/race_types.h"

class StartLevelManager : public Vorlo::GameEvents::GameEventListener {
 public:
  // The tag of the start podium's object.
  static constexpr const char* kStartPodiumTag = "StartPodium";
  // The tag of the bike's object; a level start while one exists spawns nothing.
  static constexpr const char* kPlayerTag = "Player";

  void StartLevel();
  void StartTimer();
  void LevelComplete();
  void Crashed();

  void update() override;

 private:
  friend void ::registerLevelLifecycleTypes(engine::TypeRegistry&);

  engine::Ref<Vorlo::GameEvents::GameEvent> GameEventBikeSpawned;  // optional
  engine::Ref<engine::Prefab> BikePrefab;                          // the bike with its rider
  engine::Ref<FloatVariable> Timer;                                // the race time (s); required
  engine::Ref<FloatVariable> Speed;                                // the bike's speed (m/s); required
  bool isPlaying = false;                                          // whether the timer runs
};
