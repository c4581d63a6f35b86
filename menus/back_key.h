// The back key of a screen (Escape, the phone's back key, gamepad B or Start): while enabled, each
// press runs its callback list. It sits in a menu's content, so it answers only while that menu is
// shown: the HUD pauses, the level select goes back, the pause menu continues. Under a modal
// canvas it hears that canvas's back key, the only one pressed while the canvas is shown.
// `gamepadB` off leaves the gamepad's B button out: the HUD's back key, because B accelerates the
// bike by default and a ride must not pause each time the player sets off (Start still pauses).
#pragma once

#include "menus/game_menus_types.h"
#include "platform/core/callback_list.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {
class Canvas;
}

class BackKey final : public engine::Component {
 public:
  void onEnable() override;
  void onDisable() override;

 private:
  friend void ::registerGameMenusTypes(engine::TypeRegistry&);

  engine::CallbackList Response;  // the calls made on each press
  bool gamepadB = true;           // whether the gamepad's B button counts as this back key

  engine::Ref<engine::Canvas> modalCanvas_;  // the modal root canvas listened to, if any
  int listener_ = 0;
};
