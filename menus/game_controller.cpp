/*
 * Runs the delay as a routine, so start returns at once and a time scale of 0 during the wait
 * holds the menu back too.
 */
#include "menus/game_controller.h"

#include "menus/menu_manager.h"

namespace Vorlo::Menus::Demo {

namespace {
constexpr float kDelay = 2.0f;  // (s, game clock)
}

void GameController::start() { startRoutine(ShowMainMenuLater()); }

engine::Routine GameController::ShowMainMenuLater() {
  co_await engine::WaitSeconds{kDelay};
  MenuManager::Instance->ShowMenu(mainMenuTag, MenuManager::EaseDirection::Bottom, MenuManager::EaseDirection::Bottom);
}

}  // namespace Vorlo::Menus::Demo
