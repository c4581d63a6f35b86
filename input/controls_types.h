// Registers the Controls screen with the type registry.
#pragma once

namespace engine {
class TypeRegistry;
}

void registerControlsTypes(engine::TypeRegistry& registry);
