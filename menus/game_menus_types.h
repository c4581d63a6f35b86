// Registers the game's screens (title, level select, HUD, pause, end of level, demonstration).
#pragma once

namespace engine {
class TypeRegistry;
}

void registerGameMenusTypes(engine::TypeRegistry& registry);
