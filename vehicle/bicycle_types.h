// Registers the bicycle's components (controller and sounds) with the type registry.
#pragma once

namespace engine {
class TypeRegistry;
}

void registerBicycleTypes(engine::TypeRegistry& registry);
