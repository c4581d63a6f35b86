// Registers the camera components that content may name.
#pragma once

namespace engine {
class TypeRegistry;
}

void registerCamerasTypes(engine::TypeRegistry& registry);
