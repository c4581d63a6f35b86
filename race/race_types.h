// Registers the race flow's components and assets (game manager, track records, podiums, the
// best-time and star displays, the track autopilot) with a type registry.
#pragma once

namespace engine {
class TypeRegistry;
}

void registerRaceTypes(engine::TypeRegistry& registry);
// The managers of one attempt and the countdown (called by registerRaceTypes).
void registerLevelLifecycleTypes(engine::TypeRegistry& registry);
