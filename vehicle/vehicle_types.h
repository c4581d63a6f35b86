// Registers the vehicle components of this folder with the type registry.
#pragma once

namespace engine {
class TypeRegistry;
}

void registerVehicleTypes(engine::TypeRegistry& registry);
