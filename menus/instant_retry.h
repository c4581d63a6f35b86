// Instant retry: starts the current attempt again at once, through the same steps as the pause
// menu's restart (the cleanup event, one frame, the load-level event, the HUD shown at once), from
// anywhere in a ride or from the crashed menu. Wired to R, the gamepad's North button and the HUD's
// "Retry" button; its object stays active whichever menu is shown, so the restart's routine runs.
//
// A restart asked for while one is under way is ignored: two would spawn two bikes.
#pragma once

#include "events/game_event.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"

class InstantRetry final : public engine::Component {
 public:
  engine::Ref<Vorlo::GameEvents::GameEvent> CleanupGameEvent;    // required
  engine::Ref<Vorlo::GameEvents::GameEvent> LoadLevelGameEvent;  // required

  // Starts the attempt again.
  void Retry();

 private:
  engine::Routine Restart();
  bool restarting_ = false;
};
