/*
 * Ties string names to member pointers of the menu classes and their helper components, so the
 * registry can reach them by name. Each chain adds one type, then its fields and methods; the
 * screens also pass Menu as their base. Nothing checks a string against the member beside it, so
 * renaming a C++ member leaves the registered name as it was. The UI headers complete the types
 * that LevelSelectDetails only forward declares.
 */
#include "menus/game_menus_types.h"

#include "cameras/bicycle_camera.h"
#include "menus/back_key.h"
#include "menus/demo_main_menu.h"
#include "menus/end_of_level.h"
#include "menus/focus_pause.h"
#include "menus/game_controller.h"
#include "menus/hud_menu.h"
#include "menus/instant_retry.h"
#include "menus/level_select_details.h"
#include "menus/level_select_menu.h"
#include "menus/main_menu.h"
#include "menus/pause_menu.h"
#include "menus/ride_stars.h"
#include "menus/run_watch.h"
#include "platform/core/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "race/show_best_time.h"

// Stays in the global namespace to match the friend declarations, which let it take the address of
// private members such as trackIdx and mainMenuTag.
void registerGameMenusTypes(engine::TypeRegistry& registry) {
  using Vorlo::Menus::Menu;
  // menuType is not listed for the screens: it is private to Menu, which befriends
  // registerMenusTypes instead.
  registry.add<MainMenu, Menu>("MainMenu").method("Play", &MainMenu::Play);
  registry.add<LevelSelectMenu, Menu>("LevelSelectMenu").method("Back", &LevelSelectMenu::Back);
  // trackIdx counts from 1: entry 3 reads the record at position 2 and, with a padlock set, opens
  // once track 2 has a time. The order of stars matters, since element i is compared with
  // StarTime(i).
  registry.add<LevelSelectDetails>("LevelSelectDetails")
      .field("trackIdx", &LevelSelectDetails::trackIdx)
      .field("button", &LevelSelectDetails::button)
      .field("trackImage", &LevelSelectDetails::trackImage)
      .field("padlock", &LevelSelectDetails::padlock)
      .field("trackName", &LevelSelectDetails::trackName)
      .field("stars", &LevelSelectDetails::stars)
      .method("SelectTrack", &LevelSelectDetails::SelectTrack);
  registry.add<HudMenu, Menu>("HudMenu").method("PauseButton", &HudMenu::PauseButton);
  registry.add<InstantRetry>("InstantRetry")
      .field("CleanupGameEvent", &InstantRetry::CleanupGameEvent)
      .field("LoadLevelGameEvent", &InstantRetry::LoadLevelGameEvent)
      .method("Retry", &InstantRetry::Retry);
  registry.add<RunWatch>("RunWatch")
      .field("Camera", &RunWatch::Camera)
      .field("controls", &RunWatch::controls)
      .field("hideWhileWatching", &RunWatch::hideWhileWatching)
      .field("offWhileWatching", &RunWatch::offWhileWatching)
      .field("status", &RunWatch::status)
      .field("pauseLabel", &RunWatch::pauseLabel)
      .field("slowLabel", &RunWatch::slowLabel)
      .method("Watch", &RunWatch::Watch)
      .method("Back", &RunWatch::Back)
      .method("TogglePause", &RunWatch::TogglePause)
      .method("Pause", &RunWatch::Pause)
      .method("PauseKey", &RunWatch::PauseKey)
      .method("ToggleSlow", &RunWatch::ToggleSlow)
      .method("Restart", &RunWatch::Restart);
  registry.add<PauseMenu, Menu>("PauseMenu")
      .field("CleanupGameEvent", &PauseMenu::CleanupGameEvent)
      .field("LoadLevelGameEvent", &PauseMenu::LoadLevelGameEvent)
      .method("Continue", &PauseMenu::Continue)
      .method("MainMenu", &PauseMenu::MainMenu)
      .method("PlayAgain", &PauseMenu::PlayAgain);
  registry.add<EndOfLevel, Menu>("EndOfLevel")
      .field("CleanupGameEvent", &EndOfLevel::CleanupGameEvent)
      .field("time", &EndOfLevel::time)
      .field("nextLevelButton", &EndOfLevel::nextLevelButton)
      .field("newBestTime", &EndOfLevel::newBestTime)
      .field("showBestTime", &EndOfLevel::showBestTime)
      .field("bestDifference", &EndOfLevel::bestDifference)
      .field("levelComplete", &EndOfLevel::levelComplete)
      .method("MainMenu", &EndOfLevel::MainMenu)
      .method("PlayAgain", &EndOfLevel::PlayAgain)
      .method("NextLevel", &EndOfLevel::NextLevel);
  registry.add<RideStars>("RideStars").field("time", &RideStars::time).field("stars", &RideStars::stars);
  registry.add<BackKey>("BackKey").field("Response", &BackKey::Response).field("gamepadB", &BackKey::gamepadB);
  // Only the callback list is registered; listener_ and left_ are run-time state.
  registry.add<FocusPause>("FocusPause").field("Response", &FocusPause::Response);
  registry.add<DemoMainMenu, Menu>("DemoMainMenu");
  // With the tag unset and no menu current, the delayed ShowMenu call shows nothing and logs
  // nothing.
  registry.add<Vorlo::Menus::Demo::GameController>("GameController")
      .field("mainMenuTag", &Vorlo::Menus::Demo::GameController::mainMenuTag);
}
