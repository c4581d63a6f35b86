// Registers the sound component types when the program starts.
#include "platform/audio/audio_types.h"
#include "platform/core/type_registry.h"

namespace {
const bool registered = (engine::registerAudioTypes(engine::TypeRegistry::global()), true);
}
