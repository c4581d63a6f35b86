// Pauses and resumes the game through the game's pause owner (GamePause), for the reason "pause
// toggle": while paused the time scale is 0 (fixed steps, the frame time step, delayed calls, waits
// in seconds and tweens stand still; waits of single frames go on) and the audio listener holds
// every sound. Resuming gives back the time scale the game had, unless it is still paused for
// another reason (the player has left the app).
#pragma once

#include "platform/core/component.h"

class PauseToggle final : public engine::Component {
 public:
  void SetPaused(bool paused);
  void TogglePause() { SetPaused(!paused_); }
  bool IsPaused() const { return paused_; }

  // A pause must not outlive the object that made it.
  void onDisable() override { SetPaused(false); }

 private:
  bool paused_ = false;
};
