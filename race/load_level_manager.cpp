#include "race/load_level_manager.h"

#include "menus/menu_manager.h"

using Vorlo::Menus::MenuManager;

void LoadLevelManager::LoadLevel() {
  // A countdown still pending from the attempt before belongs to that attempt: a restart within
  // half a second of its HUD would otherwise count down twice.
  cancelInvoke("RaiseCountdownStartGameEvent");
  // 1.
  waitForHud = true;
  // 2.
  MenuManager& menus = *MenuManager::Instance;
  menus.ShowMenu(menus.MenuHelper->HudMenuTag, MenuManager::EaseDirection::Top, MenuManager::EaseDirection::Left);
  // 3.
  LevelLoadedGameEvent->Raise();
}

void LoadLevelManager::HudReady() {
  if (!waitForHud) return;
  invoke("RaiseCountdownStartGameEvent", kCountdownDelaySeconds);
  waitForHud = false;
}

void LoadLevelManager::RaiseCountdownStartGameEvent() { CountdownStartGameEvent->Raise(); }
