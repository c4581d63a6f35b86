// Marks a crash in the log ("Bike Crashed"). A listener of the game's events: Crashed answers the
// crash event.
#pragma once

#include "events/game_event_listener.h"

class BikeCrashManager : public Vorlo::GameEvents::GameEventListener {
 public:
  void Crashed();
};
