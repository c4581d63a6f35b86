// The window front end's hand-off to the rest of the engine: raw window-system events and the
// size of the drawable surface. Both are scene services, made on first use.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/listener_list.h"

union SDL_Event;

namespace engine {

class Scene;

// Every raw window-system event (an SDL_Event), handed to the listeners in the input phase, in
// the order the window system produced them. Input devices and UI pointers listen here.
class WindowEvents {
 public:
  // The scene's window events: `of` finds it or throws EngineError, `ensure` makes it on first use.
  static WindowEvents& of(const Scene& scene);
  static WindowEvents& ensure(Scene& scene);
  using Listener = ListenerList<const SDL_Event&>::Listener;

  int addListener(Listener listener) { return listeners_.addListener(std::move(listener)); }
  void removeListener(int id) { listeners_.removeListener(id); }
  void dispatch(const SDL_Event& event) const { listeners_.invoke("window event", nullptr, event); }

 private:
  ListenerList<const SDL_Event&> listeners_;
};

// Pixels along each screen edge that a notch, rounded corners or the system's bars cover.
struct SafeAreaInsets {
  int left = 0, right = 0, top = 0, bottom = 0;
};

// The drawable surface. Headless runs keep the defaults: no graphics, a 1280x720 screen.
struct Display {
  // The scene's display: `of` finds it or throws EngineError, `ensure` makes it on first use.
  static Display& of(const Scene& scene);
  static Display& ensure(Scene& scene);
  bool hasGraphics = false;  // an OpenGL context is current during the render phase
  int widthPixels = 1280;    // drawable width (pixels)
  int heightPixels = 720;    // drawable height (pixels)
  float dpiScale = 1.0f;     // drawable pixels per window point
  float dotsPerInch = 0.0f;  // drawable pixels per inch; 0 when the platform does not say
  SafeAreaInsets safeArea;   // where the interface keeps out of
};

}  // namespace engine
