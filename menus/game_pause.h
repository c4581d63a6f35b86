// The one owner of the game's pause. Several things stop the game for their own reasons (the pause
// menu is shown, the player left the app), and each ends only its own: the game runs again once no
// reason is left. While any reason holds, the time scale is 0 (fixed steps, frame steps, delayed
// calls, waits in seconds and tweens stand still; waits of single frames go on) and the audio
// listener holds every sound. The last reason to go gives back the time scale and the sound state
// the game had before the first one came.
//
// A scene service. Code that stops the game holds a reason here instead of writing the time scale,
// or two pauses undo each other (the app coming back would start a ride behind a "Paused" screen).
#pragma once

namespace engine {
class Scene;
}

class GamePause {
 public:
  enum class Reason : unsigned {
    PauseMenu = 1u << 0,    // the pause menu is shown
    AppAway = 1u << 1,      // the window lost the focus, the app went to the background
    PauseToggle = 1u << 2,  // a scene's pause toggle (tools and test scenes)
    Watching = 1u << 3,     // a finished attempt is being watched: the live game waits behind it
  };

  // The scene's pause: `ensure` makes it on first use (and the audio engine with it, which it
  // then outlives).
  static GamePause& ensure(engine::Scene& scene);

  explicit GamePause(engine::Scene& scene);
  GamePause(const GamePause&) = delete;
  GamePause& operator=(const GamePause&) = delete;

  // Holding a reason twice is still one; releasing one that is not held does nothing.
  void hold(Reason reason);
  void release(Reason reason);

  bool holds(Reason reason) const { return (reasons_ & static_cast<unsigned>(reason)) != 0; }
  bool paused() const { return reasons_ != 0; }

 private:
  engine::Scene& scene_;
  unsigned reasons_ = 0;
  float resumeScale_ = 1.0f;      // the time scale before the first reason
  bool soundHeldBefore_ = false;  // whether the sound was already held then
};
