/*
 * Registers the bicycle types at program start, while `registered` is initialised.
 */
#include "platform/core/type_registry.h"
#include "vehicle/bicycle_types.h"

namespace {
const bool registered = (registerBicycleTypes(engine::TypeRegistry::global()), true);
}
