// Registers the game events, listeners, relays, tags and float variables.
#include "events/events_types.h"
#include "platform/core/type_registry.h"

namespace {
const bool registered = (registerEventsTypes(engine::TypeRegistry::global()), true);
}
