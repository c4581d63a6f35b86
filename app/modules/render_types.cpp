/*
 * Initialising `registered` at program start adds the render types to the registry.
 */
#include "platform/core/type_registry.h"
#include "platform/render/render_types.h"

namespace {
const bool registered = (engine::registerRenderTypes(engine::TypeRegistry::global()), true);
}
