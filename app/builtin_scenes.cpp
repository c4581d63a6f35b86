/*
 * Adds the scene "empty" to the catalog; its builder puts a single object, "World", into the
 * scene.
 */
#include "app/builtin_scenes.h"

#include "app/scene_catalog.h"
#include "platform/core/scene.h"

namespace app {

void registerBuiltinScenes() {
  SceneCatalog& catalog = sceneCatalog();
  catalog.add("empty", "an empty world (for checking the loop)", [](SceneContext& context) {
    context.scene.createObject("World");
  });
}

}  // namespace app
