// What the game may ask of the window (the settings screen, a key): a scene service, made on first
// use. The windowed front end applies changes at the start of the next frame; headless runs keep
// the values and ignore them.
#pragma once

namespace engine {

class Scene;

struct WindowSettings {
  // The scene's window settings: `of` finds it or throws EngineError, `ensure` makes it on first use.
  static WindowSettings& of(const Scene& scene);
  static WindowSettings& ensure(Scene& scene);
  bool fullscreen = false;  // desktop-sized borderless fullscreen
  bool vsync = true;        // wait for the display's refresh when swapping
};

}  // namespace engine
