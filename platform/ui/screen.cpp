/*
 * Reads both sizes from the scene's Display, fetched anew on each call.
 */
#include "platform/ui/screen.h"

#include "platform/core/window_events.h"

namespace engine {

int screenWidth(Scene& scene) { return Display::ensure(scene).widthPixels; }
int screenHeight(Scene& scene) { return Display::ensure(scene).heightPixels; }

}  // namespace engine
