// Registers the physics components with the game's type registry at start-up.
#include "platform/core/type_registry.h"
#include "platform/physics/physics_types.h"

namespace {
const bool registered = (engine::registerPhysicsTypes(engine::TypeRegistry::global()), true);
}
