#include "menus/hud_menu.h"

#include "menus/menu_manager.h"

void HudMenu::PauseButton() {
  using Vorlo::Menus::MenuManager;
  MenuManager& manager = *MenuManager::Instance;
  manager.ShowMenu(manager.MenuHelper->PauseMenuTag, MenuManager::EaseDirection::Instant,
                   MenuManager::EaseDirection::Instant);
}
