#include "menus/instant_retry.h"

#include "menus/menu_manager.h"
#include "platform/core/scene.h"

namespace {
using Vorlo::Menus::MenuManager;
constexpr auto kInstant = MenuManager::EaseDirection::Instant;
}  // namespace

void InstantRetry::Retry() {
  if (restarting_) return;
  restarting_ = true;
  startRoutine(Restart());
}

engine::Routine InstantRetry::Restart() {
  // As the pause menu restarts: the old bike and rider remove themselves, a frame passes, the level
  // starts again, and the HUD is shown at once (leaving a pause or the crashed menu).
  CleanupGameEvent->Raise();
  co_await engine::WaitFrame{};
  LoadLevelGameEvent->Raise();
  MenuManager& manager = *MenuManager::Instance;
  manager.ShowMenu(manager.MenuHelper->HudMenuTag, kInstant, kInstant);
  restarting_ = false;
}
