#include "platform/ui/screen.h"

#include "platform/core/window_events.h"

namespace engine {

int screenWidth(Scene& scene) { return display(scene).widthPixels; }
int screenHeight(Scene& scene) { return display(scene).heightPixels; }

}  // namespace engine
