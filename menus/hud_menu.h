// The screen shown while riding. Its pause button opens the pause menu at once.
#pragma once

#include "menus/menu.h"

class HudMenu final : public Vorlo::Menus::Menu {
 public:
  // Answer to the pause button (and the back key and the focus loss while riding). Does nothing
  // while the HUD slides out.
  void PauseButton();
};
