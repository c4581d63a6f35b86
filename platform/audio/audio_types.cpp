/*
 * Makes sound sources and clip descriptions known to the type registry by name, with the checks
 * for their values. A clip goes in as a description and is turned into samples' source by
 * buildClip(), while the other values map to the source's own members.
 */
#include "platform/audio/audio_types.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/clip_description.h"
#include "platform/core/type_registry.h"

namespace engine {

namespace {
// Written so that NaN fails too. A volume of 1.5 gets the message here, whereas
// AudioSource::setVolume() would clamp it to 1.
std::string volumeProblem(float v) { return v >= 0.0f && v <= 1.0f ? std::string() : "expected a volume from 0 to 1"; }
// Zero, negative values and NaN all get the message.
std::string pitchProblem(float p) { return p > 0.0f ? std::string() : "expected a positive pitch"; }
}  // namespace

// Volume, pitch and loop are registered through their setters, so that a write reaches a live
// voice; playOnAwake can be a plain field because only onEnable() reads it.
void registerAudioTypes(TypeRegistry& registry) {
  registry.addRecord<ClipDescription>("ClipDescription")
      .field("kind", &ClipDescription::kind)
      .field("frequency", &ClipDescription::frequency)
      .field("seconds", &ClipDescription::seconds)
      .field("cutoff", &ClipDescription::cutoff)
      .field("amplitude", &ClipDescription::amplitude)
      .field("seed", &ClipDescription::seed);
  // The clip is made from its description when it is set; the source keeps only the clip, so the
  // description reads back as the default one.
  registry.add<AudioSource>("AudioSource")
      .method("Play", &AudioSource::play)
      .method("Stop", &AudioSource::stop)
      .method("SetPlaying", &AudioSource::setPlaying)
      .method("SetPitch", &AudioSource::setPitch)
      .method("SetVolume", &AudioSource::setVolume)
      .method("SetLoop", &AudioSource::setLoop)
      .property(
          "clip", [](const AudioSource&) { return ClipDescription{}; },
          [](AudioSource& s, const ClipDescription& d) { s.setClip(buildClip(d)); }, clipDescriptionProblem)
      .property("volume", &AudioSource::volume, &AudioSource::setVolume, volumeProblem)
      .property("pitch", &AudioSource::pitch, &AudioSource::setPitch, pitchProblem)
      .property("loop", &AudioSource::loop, &AudioSource::setLoop)
      .field("playOnAwake", &AudioSource::playOnAwake);
}

}  // namespace engine
