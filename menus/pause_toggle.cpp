/*
 * Turns a paused flag into a hold or release on the pause owner.
 */
#include "menus/pause_toggle.h"

#include "menus/game_pause.h"
#include "platform/core/scene.h"

void PauseToggle::SetPaused(bool paused) {
  // Keeps hold and release paired, and lets onDisable pass when nothing is paused.
  if (paused == paused_) return;
  GamePause& pause = GamePause::ensure(scene());
  if (paused) {
    pause.hold(GamePause::Reason::PauseToggle);
  } else {
    pause.release(GamePause::Reason::PauseToggle);
  }
  paused_ = paused;
}
