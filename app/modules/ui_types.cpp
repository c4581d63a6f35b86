// Registers the interface's component types when the program starts.
#include "platform/core/type_registry.h"
#include "platform/ui/ui_types.h"

namespace {
const bool registered = (engine::registerUiTypes(engine::TypeRegistry::global()), true);
}
