// Pauses a ride that the player leaves: when the window loses the focus or the app goes to the
// background, its callback list runs (the HUD's pause). It sits in the HUD's content, so only a
// ride in progress (the countdown included) is paused; the watch's controls carry one too, so a
// replay being watched stops where it is.
#pragma once

#include "menus/game_menus_types.h"
#include "platform/core/callback_list.h"
#include "platform/core/component.h"

class FocusPause final : public engine::Component {
 public:
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  friend void ::registerGameMenusTypes(engine::TypeRegistry&);

  engine::CallbackList Response;  // the calls made when the player leaves

  int listener_ = 0;
  bool left_ = false;  // the player left since the last frame step
};
