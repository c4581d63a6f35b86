// What the game does when the player leaves it without quitting: another app takes the focus,
// the window is minimised, a phone sends the game to the background. The ride stops (the game's
// time scale goes to 0 and the sound pauses) and the preference store is saved, because a phone
// may end a background app without another word. Coming back ends this pause only: a game that is
// also paused for another reason (the pause menu the ride opened when the player left) stays
// paused.
//
// The pause itself is a replaceable hook; the default holds the game's pause (GamePause) for the
// reason "app away".
//
// A scene service; it listens to the window events the front end hands on.
#pragma once

#include <functional>
#include <string>

namespace engine {
class Scene;
}

namespace app {

class AppLifecycle {
 public:
  struct PauseHook {
    std::function<void()> pause;   // the game stops: nothing moves, nothing sounds
    std::function<void()> resume;  // the player is back
  };

  // The scene's lifecycle service: `of` finds it or throws EngineError, `ensure` makes it on first use.
  static AppLifecycle& of(const engine::Scene& scene);
  static AppLifecycle& ensure(engine::Scene& scene);

  explicit AppLifecycle(engine::Scene& scene);
  ~AppLifecycle();
  AppLifecycle(const AppLifecycle&) = delete;
  AppLifecycle& operator=(const AppLifecycle&) = delete;

  // Replaces the pause (the default holds and releases the game's pause for the reason "app away").
  void setPauseHook(PauseHook hook);

  // The game is left: pause once and save the store. `why` is for the log line.
  void leave(const std::string& why);
  // The game is back: resume what leave() paused.
  void comeBack();
  // A natural checkpoint (settings closed, a best time stored): the store reaches the disk now.
  void checkpoint();

  bool away() const { return away_; }

 private:
  PauseHook defaultHook();

  engine::Scene& scene_;
  PauseHook hook_;
  int listenerId_ = 0;
  bool away_ = false;
};

}  // namespace app
