// The pause menu. The game is paused while it is shown: the time scale is 0 (physics, the race
// timer, delayed calls, waits in seconds and menu slides stand still; waits of single frames go on)
// and every sound is held. Every way of hiding it gives time and sound back, unless the game is
// still paused for another reason (the player has left the app).
#pragma once

#include "events/game_event.h"
#include "menus/game_menus_types.h"
#include "menus/menu.h"
#include "platform/core/object.h"

class PauseMenu final : public Vorlo::Menus::Menu {
 public:
  void ShowMenu() override;
  void HideMenu() override;

  // Back to the ride.
  void Continue();
  // Leaves the ride: the bike and rider clean up, the main menu slides in from the left.
  void MainMenu();
  // Restarts the track through the cleanup and load-level events (AttemptRestart, run on this menu).
  void PlayAgain();

 private:
  friend void ::registerGameMenusTypes(engine::TypeRegistry&);

  engine::Ref<Vorlo::GameEvents::GameEvent> CleanupGameEvent;    // the game manager's; optional
  engine::Ref<Vorlo::GameEvents::GameEvent> LoadLevelGameEvent;  // the game manager's; optional
};
