#include "menus/attempt_restart.h"

#include <utility>

#include "menus/menu_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "race/game_manager.h"

namespace {

using Vorlo::Menus::MenuManager;

// A ride, its pause or its end is on screen: the menus from which an attempt can start again.
bool rideOnScreen() {
  const MenuManager& menus = *MenuManager::Instance;
  const ::MenuHelper& tags = *menus.MenuHelper;
  return menus.IsCurrentMenu(tags.HudMenuTag) || menus.IsCurrentMenu(tags.PauseMenuTag) ||
         menus.IsCurrentMenu(tags.CrashedMenuTag) || menus.IsCurrentMenu(tags.EndOfLevelMenuTag);
}

bool trackLoading() {
  const GameManager* game = GameManager::Instance.get();
  return game && game->isLoading();
}

}  // namespace

AttemptRestart& AttemptRestart::ensure(engine::Scene& scene) {
  if (auto* existing = scene.services().get<AttemptRestart>()) return *existing;
  return *scene.services().add(std::make_unique<AttemptRestart>());
}

bool AttemptRestart::start(engine::Component& runner, const engine::Ref<Vorlo::GameEvents::GameEvent>& cleanup,
                           const engine::Ref<Vorlo::GameEvents::GameEvent>& loadLevel) {
  // Outside a ride there is no attempt to restart: the key means nothing there.
  if (!rideOnScreen()) return false;
  if (pending()) {
    engine::Log::info("Restart ignored: a restart is already under way");
    return false;
  }
  if (trackLoading()) {
    engine::Log::info("Restart ignored: a track is still loading");
    return false;
  }
  // The flag lives in the routine's frame: destroying the routine, however it ends, clears it.
  return static_cast<bool>(runner.startRoutine(Restart(PendingFlag(pending_), cleanup, loadLevel)));
}

// Steps as numbered in the header.
engine::Routine AttemptRestart::Restart([[maybe_unused]] PendingFlag pending,
                                        engine::Ref<Vorlo::GameEvents::GameEvent> cleanup,
                                        engine::Ref<Vorlo::GameEvents::GameEvent> loadLevel) {
  // 1. The old bike and rider remove themselves.
  if (cleanup) cleanup->Raise();
  // 2. One frame, which passes at time scale 0 too.
  co_await engine::WaitFrame{};
  // Meanwhile the player may have left for the main menu, or a track load may have begun, which
  // brings its own level start.
  if (!rideOnScreen() || trackLoading()) {
    engine::Log::info("Restart dropped: the ride was left or a track is loading");
    co_return;
  }
  // 3. The level starts again while the menu of this moment (a pause menu too) is still current.
  if (loadLevel) loadLevel->Raise();
  // 4. The HUD at once; hiding a pause menu gives time and sound back.
  MenuManager& menus = *MenuManager::Instance;
  menus.ShowMenu(menus.MenuHelper->HudMenuTag, MenuManager::EaseDirection::Instant,
                 MenuManager::EaseDirection::Instant);
}
