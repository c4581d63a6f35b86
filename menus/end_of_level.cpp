#include "menus/end_of_level.h"

#include <cmath>
#include <limits>

#include "menus/menu_manager.h"
#include "race/game_manager.h"
#include "race/show_best_time.h"

namespace {
using Vorlo::Menus::MenuManager;
constexpr auto kInstant = MenuManager::EaseDirection::Instant;
}  // namespace

void EndOfLevel::ShowMenu() {
  Menu::ShowMenu();
  if (levelComplete) CompleteLevel();
}

// Steps as numbered in the completion's description.
void EndOfLevel::CompleteLevel() {
  const int track = GameManager::currentTrackLoaded;
  const float rideTime = time->Value();
  // 1. The best before this ride (0: none).
  const float previousBest = GameManager::GetBestTimeForLevel(track);
  // 1b. How far this ride is from that best (before the best changes).
  ShowDifferenceTo(previousBest, rideTime);
  // 2. The badge for a strictly better time or a first finish; an equal time is no new best.
  if (newBestTime) newBestTime->setActive(rideTime < previousBest || previousBest == 0.0f);
  // 3. The game manager keeps the time only when it is better.
  GameManager::StoreBestTime(track, rideTime);
  // 4. The label shows the stored best after the offer.
  showBestTime->UpdateGlyph();
  // 5. A next track exists.
  const int trackCount = static_cast<int>(GameManager::Instance->TrackDetails.size());
  nextLevelButton->setActive(levelComplete && track < trackCount);
}

void EndOfLevel::ShowDifferenceTo(float previousBest, float rideTime) {
  if (!bestDifference) return;
  if (previousBest == 0.0f) {
    bestDifference->Value(std::numeric_limits<float>::quiet_NaN());
    return;
  }
  // In hundredths, as the labels show both times: "26.72" against "27.15" reads "−0.43", whatever
  // the digits past the hundredth were.
  const double hundredths = std::round(double{rideTime} * 100.0) - std::round(double{previousBest} * 100.0);
  bestDifference->Value(static_cast<float>(hundredths / 100.0));
}

void EndOfLevel::MainMenu() {
  if (CleanupGameEvent) CleanupGameEvent->Raise();
  MenuManager& manager = *MenuManager::Instance;
  manager.ShowMenu(manager.MenuHelper->MainMenuTag, MenuManager::EaseDirection::Top, MenuManager::EaseDirection::Left);
}

void EndOfLevel::PlayAgain() { LoadTrackAndShowHud(GameManager::currentTrackLoaded); }

void EndOfLevel::NextLevel() { LoadTrackAndShowHud(GameManager::currentTrackLoaded + 1); }

void EndOfLevel::LoadTrackAndShowHud(int track) {
  GameManager::Instance->LoadTrack(track);
  MenuManager& manager = *MenuManager::Instance;
  manager.ShowMenu(manager.MenuHelper->HudMenuTag, kInstant, kInstant);
}
