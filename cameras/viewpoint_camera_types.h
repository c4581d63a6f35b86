// Registers the level, mirror and dolly cameras with the type registry.
#pragma once

namespace engine {
class TypeRegistry;
}

void registerViewpointCameraTypes(engine::TypeRegistry& registry);
