// The screen's size as whole pixels, as the game reads it (menu slide distances, layout).
#pragma once

namespace engine {

class Scene;

// Drawable width and height (pixels); 1280x720 in headless runs.
int screenWidth(Scene& scene);
int screenHeight(Scene& scene);

}  // namespace engine
