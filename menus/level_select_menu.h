// The list of tracks. Each entry (a LevelSelectDetails inside the menu's content) refreshes itself
// whenever the menu is shown; the back button returns to the title screen.
#pragma once

#include "menus/menu.h"

class LevelSelectMenu final : public Vorlo::Menus::Menu {
 public:
  // Answer to the back button: slides this menu up and the main menu in from the left.
  void Back();
};
