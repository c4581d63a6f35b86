// An empty world, for checking the frame loop and the trace.
#include "app/scene_catalog.h"
#include "platform/core/scene.h"

namespace {
const app::SceneRegistration registration("empty", "an empty world (for checking the loop)",
                                          [](app::SceneContext& context) { context.scene.createObject("World"); });
}
