#include "platform/audio/audio_types.h"

#include "platform/audio/audio_source.h"
#include "platform/core/type_registry.h"

namespace engine {

void registerAudioTypes(TypeRegistry& registry) {
  registry.add<AudioSource>("AudioSource")
      .method("Play", &AudioSource::play)
      .method("Stop", &AudioSource::stop)
      .method("SetPitch", &AudioSource::setPitch)
      .method("SetVolume", &AudioSource::setVolume)
      .method("SetLoop", &AudioSource::setLoop);
}

}  // namespace engine
