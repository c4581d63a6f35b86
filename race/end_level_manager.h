// Ends an attempt: whichever of the finish and the crash comes first decides it (the other is
// ignored until Reset). After a finish the bike's input goes off and it brakes hard; two seconds
// after the finish (three after a crash) it asks the ad manager for an interstitial, and opens the
// end-of-level or crashed menu at once when none is shown, or when the shown ad has been closed
// (or has failed to show), through ShowEndOfLevel wired to the ad events in content. Reset also
// drops the menu still pending from the attempt that ended, and an ad closing after a Reset opens
// nothing.
//
// A listener of the game's events: Reset answers the cleanup (or load-level) event, LevelComplete
// and Crashed the events of the same names, ShowEndOfLevel the ad-closed and ad-failed events.
#pragma once

#include "events/game_event_listener.h"
#include "race/race_types.h"

class EndLevelManager : public Vorlo::GameEvents::GameEventListener {
 public:
  // The tag of the bike's object.
  static constexpr const char* kPlayerTag = "Player";
  // From the finish, and from the crash, to the ad or the menu (s, game clock).
  static constexpr float kFinishWaitSeconds = 2.0f;
  static constexpr float kCrashWaitSeconds = 3.0f;

  void Reset();
  void LevelComplete();
  void Crashed();
  void ShowEndOfLevel();

 private:
  friend void ::registerLevelLifecycleTypes(engine::TypeRegistry&);

  // The delayed call "ShowAd".
  void ShowAd();

  bool IsComplete = false;  // the finish was reached in this attempt
  bool IsCrashed = false;   // the bike crashed in this attempt
};
