// Instant retry: starts the current attempt again at once, through the same restart as the pause
// menu's (AttemptRestart: the cleanup event, one frame, the load-level event, the HUD shown at
// once), from anywhere in a ride, its pause or its end menu. Wired to R, the gamepad's North button
// and the HUD's "Retry" button; its object stays active whichever menu is shown, so the restart's
// routine runs. On the other menus, during a track load or while a restart is under way it does
// nothing.
#pragma once

#include "events/game_event.h"
#include "platform/core/component.h"

class InstantRetry final : public engine::Component {
 public:
  engine::Ref<Vorlo::GameEvents::GameEvent> CleanupGameEvent;    // required
  engine::Ref<Vorlo::GameEvents::GameEvent> LoadLevelGameEvent;  // required

  // Starts the attempt again.
  void Retry();
};
