// Starts the current attempt again at once: the pause menu's restart and the instant retry (R, the
// gamepad's North button, the HUD's "Retry") both go through here, so they share one guard.
//
// The steps: the cleanup event (the old bike and rider remove themselves), one frame (which passes
// at time scale 0 too), the load-level event (while the menu of that moment, a pause menu included,
// is still current), then the HUD shown at once (which hides a pause menu and gives time and sound
// back).
//
// A restart is refused, doing nothing, unless the HUD, the pause, the crashed or the end-of-level
// menu is current (a ride or its end is on screen), while the game manager is loading a track, and
// while another restart is under way: two load-level events would spawn two bikes. A restart whose
// frame saw the player leave for the main menu or a track load begin stops before the load-level
// event. The pending flag clears however the restart ends (finished, stopped, failed).
//
// A scene service; the restart's routine runs on the component that asks for it.
#pragma once

#include <memory>

#include "events/game_event.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace engine {
class Scene;
}

class AttemptRestart {
 public:
  static AttemptRestart& ensure(engine::Scene& scene);

  // Starts the restart as a routine of `runner`; false when it was refused or could not start.
  // Unset events are skipped.
  bool start(engine::Component& runner, const engine::Ref<Vorlo::GameEvents::GameEvent>& cleanup,
             const engine::Ref<Vorlo::GameEvents::GameEvent>& loadLevel);

  bool pending() const { return *pending_; }

 private:
  // Set while a restart runs; shared with the routine, which may outlive this service.
  struct PendingFlag {
    std::shared_ptr<bool> flag;
    explicit PendingFlag(std::shared_ptr<bool> f) : flag(std::move(f)) { *flag = true; }
    PendingFlag(PendingFlag&& other) noexcept = default;
    PendingFlag& operator=(PendingFlag&&) = delete;
    ~PendingFlag() {
      if (flag) *flag = false;
    }
  };

  static engine::Routine Restart(PendingFlag pending, engine::Ref<Vorlo::GameEvents::GameEvent> cleanup,
                                 engine::Ref<Vorlo::GameEvents::GameEvent> loadLevel);
  // Why a restart cannot go on now, or nullptr when it can.
  static const char* refusal(const engine::Scene& scene);

  std::shared_ptr<bool> pending_ = std::make_shared<bool>(false);
};
