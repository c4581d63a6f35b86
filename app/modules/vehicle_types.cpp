// Registers the vehicle components with the game's type registry at start-up.
#include "platform/core/type_registry.h"
#include "vehicle/vehicle_types.h"

namespace {
const bool registered = (registerVehicleTypes(engine::TypeRegistry::global()), true);
}
