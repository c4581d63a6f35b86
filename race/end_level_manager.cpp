#include "race/end_level_manager.h"

#include "ads/ad_manager.h"
#include "menus/menu_manager.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "vehicle/bicycle_controller.h"

using Vorlo::Menus::MenuManager;

void EndLevelManager::Reset() {
  IsComplete = false;
  IsCrashed = false;
  // The menu of the attempt that just ended must not open over the new one (a restart from the
  // pause menu during the wait after a finish would otherwise bring it up mid-ride).
  cancelInvoke("ShowAd");
}

void EndLevelManager::LevelComplete() {
  if (IsComplete || IsCrashed) return;
  engine::Log::info("Level Complete");
  IsComplete = true;
  engine::GameObject* player = scene().findWithTag(kPlayerTag);
  if (!player) throw engine::MissingReferenceError("LevelComplete: no object tagged Player");
  BicycleController* bike = player->getComponent<BicycleController>();
  if (!bike) throw engine::MissingReferenceError("LevelComplete: '" + player->name() + "' has no BicycleController");
  bike->AllowInputActions(false);
  bike->ForceBrake(true);
  invoke("ShowAd", kFinishWaitSeconds);
}

// Input and brakes stay as they are: the rider is thrown, the bike rolls on.
void EndLevelManager::Crashed() {
  if (IsComplete || IsCrashed) return;
  IsCrashed = true;
  invoke("ShowAd", kCrashWaitSeconds);
}

void EndLevelManager::ShowAd() {
  using Vorlo::Ads::AdManager;
  if (!AdManager::Instance->ShowAd(AdManager::AdFormats::Interstitial)) ShowEndOfLevel();
}

void EndLevelManager::ShowEndOfLevel() {
  // An ad closed after the attempt was restarted (R, or the pause menu's restart) belongs to no
  // attempt: the crashed menu must not come up over the new ride.
  if (!IsComplete && !IsCrashed) return;
  MenuManager& menus = *MenuManager::Instance;
  const MenuHelper& tags = *menus.MenuHelper;
  menus.ShowMenu(IsComplete ? tags.EndOfLevelMenuTag : tags.CrashedMenuTag, MenuManager::EaseDirection::Bottom,
                 MenuManager::EaseDirection::Right);
}
