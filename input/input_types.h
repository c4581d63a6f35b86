// Registers the input folder's components (the Controls screen, the rumble) with the type registry.
#pragma once

namespace engine {
class TypeRegistry;
}

void registerInputTypes(engine::TypeRegistry& registry);
