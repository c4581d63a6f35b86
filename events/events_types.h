// Registers the types of the events folder (game events, listeners, relays, tags, float
// variables) with the type registry: names, factories, editable fields and callable methods.
#pragma once

namespace engine {
class TypeRegistry;
}

void registerEventsTypes(engine::TypeRegistry& registry);
