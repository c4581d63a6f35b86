// The title screen. Its play button opens the level select.
#pragma once

#include "menus/menu.h"

class MainMenu final : public Vorlo::Menus::Menu {
 public:
  // Answer to the play button: slides this menu out to the left and the level select in from below.
  void Play();
};
