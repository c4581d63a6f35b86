// One entry of the level select: the track's picture, name, padlock and earned stars, and the
// button that starts the track. It refreshes itself each time it is enabled, which happens every
// time the level select is shown, so a track unlocked by the last ride shows open.
//
// Track 1 is always open; track n is locked (padlock shown, button off, name grey) until track
// n - 1 has a stored best time. Stars: star i is lit when the best time is at most its threshold;
// a track without a time lights none.
#pragma once

#include <vector>

#include "menus/game_menus_types.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class LevelSelectDetails final : public engine::Component {
 public:
  void onEnable() override;

  // Answer to the entry's button: the game manager loads the track (the HUD follows by itself).
  void SelectTrack();

 private:
  friend void ::registerGameMenusTypes(engine::TypeRegistry&);

  void Refresh();

  int trackIdx = 1;                                    // the track this entry stands for (from 1)
  engine::Ref<engine::Button> button;                  // starts the track
  engine::Ref<engine::Image> trackImage;               // shows the track's picture
  engine::Ref<engine::GameObject> padlock;             // shown while locked; may be unset
  engine::Ref<engine::Text> trackName;                 // white when open, grey when locked
  std::vector<engine::Ref<engine::GameObject>> stars;  // one per star, in star order
};
