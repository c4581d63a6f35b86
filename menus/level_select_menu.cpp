/*
 * Asks for a two-half switch, so the title screen appears only after the list has left.
 */
#include "menus/level_select_menu.h"

#include "menus/menu_manager.h"

void LevelSelectMenu::Back() {
  using Vorlo::Menus::MenuManager;
  MenuManager& manager = *MenuManager::Instance;
  manager.ShowMenu(manager.MenuHelper->MainMenuTag, MenuManager::EaseDirection::Top, MenuManager::EaseDirection::Left);
}
