// Registers every component and asset type of the game with a type registry, in dependency order
// (a type's registered base comes before it). Registering again changes nothing.
#pragma once

namespace engine {
class TypeRegistry;
}

namespace app {
void registerGameTypes(engine::TypeRegistry& registry);
}
