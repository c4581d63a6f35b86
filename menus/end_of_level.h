// The end-of-level menu and, with levelComplete false, the crashed menu. Shown after a finish, it
// badges a new best time, writes the difference to the best before this ride, offers the ride's
// time to the game manager, shows the stored best and offers the next track when there is one.
// The crashed menu only shows its content.
#pragma once

#include "events/float_variable.h"
#include "events/game_event.h"
#include "menus/game_menus_types.h"
#include "menus/menu.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

class ShowBestTime;

class EndOfLevel final : public Vorlo::Menus::Menu {
 public:
  void ShowMenu() override;

  // Leaves the ride: the bike and rider clean up, the main menu slides in from the left.
  void MainMenu();
  // The same track again.
  void PlayAgain();
  // The following track.
  void NextLevel();

 private:
  friend void ::registerGameMenusTypes(engine::TypeRegistry&);

  void CompleteLevel();
  void ShowDifferenceTo(float previousBest, float rideTime);
  void LoadTrackAndShowHud(int track);

  engine::Ref<Vorlo::GameEvents::GameEvent> CleanupGameEvent;  // the game manager's; optional
  engine::Ref<FloatVariable> time;                             // the finished ride's time (s)
  engine::Ref<engine::GameObject> nextLevelButton;             // shown when a next track exists
  engine::Ref<engine::GameObject> newBestTime;                 // the new-best badge; may be unset
  engine::Ref<::ShowBestTime> showBestTime;                    // the stored best time's label
  // Receives the ride's time minus the best before it, as the two are shown (to the hundredth),
  // or NaN on a first finish; a label shows it ("−0.42 vs best"). Optional.
  engine::Ref<FloatVariable> bestDifference;
  bool levelComplete = true;                                   // false on the crashed menu
};
