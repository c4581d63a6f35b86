// A viewpoint in a level: it puts the scene's main camera at its own place and orientation when
// it is enabled, and again whenever a menu has finished coming in while the main menu is the
// current one, so the main menu always opens on this view of the level.
#pragma once

#include "platform/core/component.h"

class LevelCamera final : public engine::Component {
 public:
  // The response wired in content to the menu manager's menu-ready event. With the main menu
  // current it moves the main camera here; with any other menu (or none) it does nothing. Needs
  // the menu manager and its menu helper; without them it stops with a missing-reference error.
  void MenuReady();

  void onEnable() override;

 private:
  // Main camera's world position, then its world orientation, set to this object's. Without a
  // main camera there is nothing to place, and it does nothing.
  void ResetCamera();
};
