// Registers the game's types when the program starts, before main() builds any scene.
#include "app/game_types.h"
#include "platform/core/type_registry.h"

namespace {
const bool registered = (app::registerGameTypes(engine::TypeRegistry::global()), true);
}
