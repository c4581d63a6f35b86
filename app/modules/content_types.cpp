// Registers the engine types that content files and callback lists name directly.
#include "platform/content/content_types.h"
#include "platform/core/type_registry.h"

namespace {
const bool registered = (engine::registerContentTypes(engine::TypeRegistry::global()), true);
}
