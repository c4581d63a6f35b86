// Registers the on-screen touch controls with the type registry (content files, callback lists).
#pragma once

namespace engine {
class TypeRegistry;
}

void registerInputTypes(engine::TypeRegistry& registry);
