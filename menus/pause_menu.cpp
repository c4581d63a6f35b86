#include "menus/pause_menu.h"

#include "menus/menu_manager.h"
#include "platform/audio/audio_engine.h"
#include "platform/core/scene.h"

namespace {
using Vorlo::Menus::MenuManager;
constexpr auto kInstant = MenuManager::EaseDirection::Instant;
}  // namespace

void PauseMenu::ShowMenu() {
  Menu::ShowMenu();
  scene().clock().setTimeScale(0.0f);
  engine::AudioEngine::ensure(scene()).setPaused(true);
}

void PauseMenu::HideMenu() {
  Menu::HideMenu();
  scene().clock().setTimeScale(1.0f);
  engine::AudioEngine::ensure(scene()).setPaused(false);
}

void PauseMenu::Continue() {
  MenuManager& manager = *MenuManager::Instance;
  manager.ShowMenu(manager.MenuHelper->HudMenuTag, kInstant, kInstant);
}

void PauseMenu::MainMenu() {
  if (CleanupGameEvent) CleanupGameEvent->Raise();
  MenuManager& manager = *MenuManager::Instance;
  manager.ShowMenu(manager.MenuHelper->MainMenuTag, kInstant, MenuManager::EaseDirection::Left);
}

void PauseMenu::PlayAgain() { startRoutine(Restart()); }

// Steps as numbered in the restart's description.
engine::Routine PauseMenu::Restart() {
  // 1. The old bike and rider remove themselves.
  if (CleanupGameEvent) CleanupGameEvent->Raise();
  // 2. One frame, which passes at time scale 0 too.
  co_await engine::WaitFrame{};
  // 3. The level starts again while the game is still paused.
  if (LoadLevelGameEvent) LoadLevelGameEvent->Raise();
  // 4. Hiding the pause menu gives time and sound back.
  MenuManager& manager = *MenuManager::Instance;
  manager.ShowMenu(manager.MenuHelper->HudMenuTag, kInstant, kInstant);
}
