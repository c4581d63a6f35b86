// A synthesised sound described by parameters, so that content files can give a source its clip
// without shipping sound files. Each kind reads only its own parameters (listed beside them).
#pragma once

#include <string>

#include "platform/audio/audio_clip.h"

namespace engine {

struct ClipDescription {
  std::string kind = "none";  // "none" (no clip), "tone", "noise", "click" or "thud"
  float frequency = 440.0f;   // tone (Hz)
  float seconds = 1.0f;       // tone, noise: about this long (s)
  float cutoff = 800.0f;      // noise: low-pass corner (Hz)
  float amplitude = 0.5f;     // every kind: fraction of full scale, 0..1
  int seed = 1;               // noise: picks the noise, >= 0
};

// The clip, or none (a null reference) for "none". Throws EngineError for an unknown kind or
// parameters out of range.
AudioClipRef buildClip(const ClipDescription& description);
// Why `description` cannot be built, or an empty text when it can.
std::string clipDescriptionProblem(const ClipDescription& description);

}  // namespace engine
