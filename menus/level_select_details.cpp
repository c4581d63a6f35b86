#include "menus/level_select_details.h"

#include "platform/core/errors.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "race/game_manager.h"

namespace {

constexpr engine::Color kLockedGrey{0.5f, 0.5f, 0.5f, 1.0f};
// Stands for "no time yet" when comparing with the star thresholds: no star is that slow.
constexpr float kNoTime = 999.0f;

}  // namespace

void LevelSelectDetails::onEnable() { Refresh(); }

// Steps as numbered in the entry's description.
void LevelSelectDetails::Refresh() {
  // 1. The record of this track (positions from 0, track numbers from 1).
  const std::vector<engine::Ref<::TrackDetails>>& records = GameManager::Instance->TrackDetails;
  const ::TrackDetails& record = *engine::checkedAt(records, trackIdx - 1);
  // 2. Its picture, untinted.
  trackImage->setSprite(record.trackSprite);
  trackImage->setColor(engine::kWhite);
  // 3. Its best time, or a time no star allows.
  const float best = record.bestTime->Value();
  const float compared = best > 0.0f ? best : kNoTime;
  // 4. The stars that time earns.
  for (std::size_t i = 0; i < stars.size(); ++i) {
    stars[i]->setActive(compared <= record.StarTime(static_cast<int>(i)));
  }
  // 5. Locked until the previous track has a time; 6. otherwise open.
  if (trackIdx >= 2 && padlock) {
    const bool open = GameManager::GetBestTimeForLevel(trackIdx - 1) != 0.0f;
    padlock->setActive(!open);
    button->setInteractable(open);
    trackName->setColor(open ? engine::kWhite : kLockedGrey);
  } else {
    button->setInteractable(true);
    trackName->setColor(engine::kWhite);
  }
}

void LevelSelectDetails::SelectTrack() { GameManager::Instance->LoadTrack(trackIdx); }
