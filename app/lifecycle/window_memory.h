// The window as the player left it (size, position, fullscreen), kept in the preference store
// between runs. A run given --window or --screenshot is a one-off: it neither restores nor
// remembers.
#pragma once

#include <optional>

namespace engine {
class PreferenceStore;
}

namespace app {

struct WindowGeometry {
  int width = 1280, height = 720;  // points
  int x = -1, y = -1;              // points; negative: centred
  bool fullscreen = false;
};

// What the store remembers, or nothing when it holds no usable window (missing, or sizes out of
// 64..16384 points).
std::optional<WindowGeometry> rememberedWindow(const engine::PreferenceStore& store);
void rememberWindow(engine::PreferenceStore& store, const WindowGeometry& geometry);

}  // namespace app
