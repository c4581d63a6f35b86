// The first step of an attempt, once the track is in place: it asks for the HUD (the current menu
// out to the top, the HUD in from the left), announces the level as loaded, and half a second
// after the HUD has come in starts the countdown. Only the first menu-ready event after a load
// counts: the HUD coming back from the pause menu starts no second countdown.
//
// A listener of the game's events: LoadLevel answers the load-level event, HudReady the menu
// manager's menu-ready event (both wired in content).
#pragma once

#include "events/game_event.h"
#include "events/game_event_listener.h"
#include "race/race_types.h"

class LoadLevelManager : public Vorlo::GameEvents::GameEventListener {
 public:
  // Wait from the HUD's arrival to the countdown (s, game clock).
  static constexpr float kCountdownDelaySeconds = 0.5f;

  void LoadLevel();
  void HudReady();

 private:
  friend void ::registerLevelLifecycleTypes(engine::TypeRegistry&);

  // The delayed call "RaiseCountdownStartGameEvent".
  void RaiseCountdownStartGameEvent();

  engine::Ref<Vorlo::GameEvents::GameEvent> LevelLoadedGameEvent;     // required
  engine::Ref<Vorlo::GameEvents::GameEvent> CountdownStartGameEvent;  // required
  bool waitForHud = false;  // from a load until the HUD reports that it is ready
};
