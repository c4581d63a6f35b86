// Registers the menu types with the type registry (content files, callback lists, scripts).
#pragma once

namespace engine {
class TypeRegistry;
}

void registerMenusTypes(engine::TypeRegistry& registry);
