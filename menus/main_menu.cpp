/*
 * Asks for a two-half switch by tag; with halves of 0.5 s it takes one second.
 */
#include "menus/main_menu.h"

#include "menus/menu_manager.h"

void MainMenu::Play() {
  using Vorlo::Menus::MenuManager;
  MenuManager& manager = *MenuManager::Instance;
  manager.ShowMenu(manager.MenuHelper->SelectTrackMenuTag, MenuManager::EaseDirection::Left,
                   MenuManager::EaseDirection::Bottom);
}
