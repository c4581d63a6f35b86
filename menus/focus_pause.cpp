#include "menus/focus_pause.h"

#include <SDL.h>

#include "platform/core/scene.h"
#include "platform/core/window_events.h"

void FocusPause::onEnable() {
  listener_ = engine::WindowEvents::ensure(scene()).addListener([this](const SDL_Event& event) {
    if ((event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ||
        event.type == SDL_APP_WILLENTERBACKGROUND) {
      left_ = true;
    }
  });
}

// Answered in the frame step, not while the window events are handed out: the pause hides the
// HUD, and with it this component, whose listener must not go away in the middle of that.
void FocusPause::update() {
  if (!left_) return;
  left_ = false;
  Response.invoke();
}

void FocusPause::onDisable() {
  engine::WindowEvents::ensure(scene()).removeListener(listener_);
  listener_ = 0;
  left_ = false;
}
