/*
 * Stores the window's geometry as five integers and reads it back, checking only the size.
 */
#include "app/lifecycle/window_memory.h"

#include "platform/prefs/preference_store.h"

namespace app {

std::optional<WindowGeometry> rememberedWindow(const engine::PreferenceStore& store) {
  // A width without a height, or the reverse, counts as nothing remembered.
  if (!store.hasKey("Window_Width") || !store.hasKey("Window_Height")) return std::nullopt;
  WindowGeometry geometry;
  geometry.width = store.getInt("Window_Width");
  geometry.height = store.getInt("Window_Height");
  // The bounds are inclusive: 64 by 16384 passes, while 63 by 720 drops the position and
  // fullscreen flag too.
  if (geometry.width < 64 || geometry.height < 64 || geometry.width > 16384 || geometry.height > 16384)
    return std::nullopt;
  // A missing coordinate becomes -1, which means centred.
  geometry.x = store.getInt("Window_X", -1);
  geometry.y = store.getInt("Window_Y", -1);
  geometry.fullscreen = store.getInt("Window_Fullscreen", 0) != 0;
  return geometry;
}

void rememberWindow(engine::PreferenceStore& store, const WindowGeometry& geometry) {
  store.setInt("Window_Width", geometry.width);
  store.setInt("Window_Height", geometry.height);
  store.setInt("Window_X", geometry.x);
  store.setInt("Window_Y", geometry.y);
  store.setInt("Window_Fullscreen", geometry.fullscreen ? 1 : 0);
}

}  // namespace app
