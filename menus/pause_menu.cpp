#include "menus/pause_menu.h"

#include "menus/attempt_restart.h"
#include "menus/game_pause.h"
#include "menus/menu_manager.h"
#include "platform/core/scene.h"

namespace {
using Vorlo::Menus::MenuManager;
constexpr auto kInstant = MenuManager::EaseDirection::Instant;
}  // namespace

// The pause is held through the game's pause owner, so that leaving the app and coming back while
// this menu is shown keeps the game paused until the player chooses.
void PauseMenu::ShowMenu() {
  Menu::ShowMenu();
  GamePause::ensure(scene()).hold(GamePause::Reason::PauseMenu);
}

void PauseMenu::HideMenu() {
  Menu::HideMenu();
  GamePause::ensure(scene()).release(GamePause::Reason::PauseMenu);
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

// The restart the instant retry shares: refused while another restart or a track load is under way.
void PauseMenu::PlayAgain() { AttemptRestart::ensure(scene()).start(*this, CleanupGameEvent, LoadLevelGameEvent); }
