#include "menus/hud_menu.h"

#include "menus/menu_manager.h"

void HudMenu::PauseButton() {
  using Vorlo::Menus::MenuManager;
  MenuManager& manager = *MenuManager::Instance;
  // The HUD on its way out makes room for the end-of-level or crashed menu: the ride is over, and
  // a pause switch would take over that transition, so the end menu would never come.
  if (manager.IsMovingOut()) return;
  manager.ShowMenu(manager.MenuHelper->PauseMenuTag, MenuManager::EaseDirection::Instant,
                   MenuManager::EaseDirection::Instant);
}
